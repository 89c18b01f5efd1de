/*
 * Keeps string and integer settings in a sorted map that is filled from one JSON file at
 * construction and written back whole. Load runs once and decides between three outcomes: adopt
 * the file, move it aside, or set writeBlocked_ so that it stays untouched. Edits touch just the
 * map and dirty_, and Flush turns dirty_ into a write unless writeBlocked_ forbids it. A failed
 * save passes through NoteFailedSave and leaves dirty_ set, so a later Flush tries again.
 */
#include "engine/core/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/serial/FindDuplicateKey.h"
#include "engine/serial/OverflowingNumbers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <vector>

namespace engine
{
namespace
{
constexpr mode_t kFileMode = 0600;
constexpr mode_t kDirectoryMode = 0700;

// Words the log text for a value Load has already rejected, and relies on that: an unsigned number
// that gets here must exceed the int64_t maximum, such as 9223372036854775808, because smaller
// ones were accepted.
const char* KindName(const nlohmann::json& value)
{
    if (value.is_number_float())
    {
        return IsSaturatedNumber(value.get<double>()) ? "a number too large to hold"
                                                      : "a number that is not an integer";
    }
    if (value.is_number_unsigned())
    {
        return "an integer too large for 64 bits";
    }
    return value.type_name();
}
} // namespace

// path_ is built from the member dataDir_, since the parameter has been moved from by then. This
// needs dataDir_ to stay declared before path_ in the class.
Preferences::Preferences(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), path_(dataDir_ / std::string(kFileName))
{
    Load();
}

Preferences::~Preferences()
{
    // An exception leaving a destructor would end the process. A Flush that merely returns false
    // has already been recorded by NoteFailedSave, so only thrown errors are logged here.
    try
    {
        Flush();
    }
    catch (const std::exception& e)
    {
        Log::Format("Preferences {}: could not save on exit: {}", path_.string(), e.what());
    }
}

void Preferences::Load()
{
    FileReadResult read = ReadWholeFile(path_);
    if (read.status == FileReadResult::Status::NotFound)
    {
        return;
    }
    if (read.status == FileReadResult::Status::Error)
    {
        writeBlocked_ = true;
        Log::Format("Preferences {}: {}; starting empty and not saving this session so the file is kept",
                    path_.string(), read.error);
        return;
    }

    // fault condemns the whole document, while badKeys collects single values that can be dropped
    // without losing the rest.
    std::string fault;
    std::vector<std::string> badKeys;
    try
    {
        // One absurd number must not cost every other key: it becomes one bad key like any other.
        // (Invalid text is parsed as it stands, so the fault names its own byte positions.)
        const std::optional<std::string> saturated = SaturateOverflowingNumbers(read.contents);
        // Parsing with exceptions off yields a discarded value on bad syntax, the same state used
        // when there was no saturated text, so both cases fall into the second parse below.
        nlohmann::json document = saturated ? nlohmann::json::parse(*saturated, nullptr, false)
                                            : nlohmann::json(nlohmann::json::value_t::discarded);
        if (document.is_discarded())
        {
            // This parse throws on bad syntax, and the catch below turns the exception's text into
            // fault.
            document = nlohmann::json::parse(read.contents);
        }
        // Repeated keys are looked for in the raw text because the parsed object holds just one
        // value per key and no longer shows the repeat.
        if (!document.is_object())
        {
            fault = fmt::format("expected a JSON object, found {}", document.type_name());
        }
        else if (const std::optional<std::string> repeat = FindDuplicateKey(read.contents))
        {
            // Which of the two values the player meant is anyone's guess: keep both, aside.
            fault = fmt::format("the key at {} appears twice", *repeat);
        }
        else
        {
            for (auto& [key, value] : document.items())
            {
                if (value.is_string())
                {
                    values_.emplace(key, value.get<std::string>());
                }
                else if (value.is_number_unsigned() &&
                         value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                {
                    // The parser stores 5 as unsigned and -5 as signed, so both branches are
                    // needed to accept the full int64_t range. The bound checked above keeps this
                    // cast from changing the value.
                    values_.emplace(key, static_cast<int64_t>(value.get<uint64_t>()));
                }
                else if (value.is_number_integer() && !value.is_number_unsigned())
                {
                    values_.emplace(key, value.get<int64_t>());
                }
                else
                {
                    badKeys.push_back(fmt::format("\"{}\" is {}", key, KindName(value)));
                }
            }
        }
    }
    catch (const nlohmann::json::exception& e)
    {
        fault = e.what();
    }

    if (fault.empty() && badKeys.empty())
    {
        return;
    }

    const bool keepGoodKeys = fault.empty();
    if (keepGoodKeys)
    {
        fault = fmt::format("values must be strings or integers, but {}", fmt::join(badKeys, ", "));
    }
    else
    {
        values_.clear();
    }

    std::string moveError;
    auto movedTo = MoveAsideWithoutReplacing(path_, ".corrupt-" + UtcTimestampForFileName(), &moveError);
    if (!movedTo)
    {
        // Any good keys stay readable in memory, but every later Flush with changes fails instead
        // of overwriting the original.
        writeBlocked_ = true;
        Log::Format("Preferences {}: {}; {}, so it is left in place and not saved over this session",
                    path_.string(), fault, moveError);
        return;
    }
    // The move counts as a change of its own; if the cleaned file is then written, Flush adds
    // another, giving 2.
    ++diskChanges_;
    if (keepGoodKeys)
    {
        Log::Format("Preferences {}: {}; kept the other {} key(s), original moved to {}", path_.string(),
                    fault, values_.size(), movedTo->string());
        // Write the cleaned file now rather than at the end of the frame: until
        // then the good keys would only exist in memory and in the moved file.
        dirty_ = true;
        Flush();
    }
    else
    {
        Log::Format("Preferences {}: {}; moved to {}, starting empty", path_.string(), fault,
                    movedTo->string());
    }
}

bool Preferences::HasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

bool Preferences::HasText(std::string_view key) const
{
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = values_.find(key);
    if (it != values_.end())
    {
        if (const auto* text = std::get_if<std::string>(&it->second))
        {
            return *text;
        }
    }
    return std::string(defaultValue);
}

int64_t Preferences::GetInt(std::string_view key, int64_t defaultValue) const
{
    auto it = values_.find(key);
    if (it != values_.end())
    {
        if (const auto* number = std::get_if<int64_t>(&it->second))
        {
            return *number;
        }
    }
    return defaultValue;
}

void Preferences::SetValue(std::string_view key, Value value)
{
    // Variants compare by kind as well as content, so replacing the integer 1 with the text "1"
    // counts as a change.
    auto it = values_.find(key);
    if (it == values_.end())
    {
        values_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    }
    else if (it->second != value)
    {
        it->second = std::move(value);
        dirty_ = true;
    }
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    SetValue(key, Value(std::in_place_type<std::string>, value));
}

void Preferences::SetInt(std::string_view key, int64_t value)
{
    SetValue(key, Value(value));
}

void Preferences::DeleteKey(std::string_view key)
{
    auto it = values_.find(key);
    if (it != values_.end())
    {
        values_.erase(it);
        dirty_ = true;
    }
}

void Preferences::DeleteAll()
{
    if (!values_.empty())
    {
        values_.clear();
        dirty_ = true;
    }
}

// The replace handler matters: with the default one, a single string of invalid UTF-8 would make
// dump throw and block the saving of every key.
std::string Preferences::Serialize() const
{
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : values_)
    {
        // By name, not as a structured binding: clang 14 (the fuzz build) cannot capture those.
        const std::string& key = entry.first;
        std::visit([&](const auto& v) { document[key] = v; }, entry.second);
    }
    // Indented and sorted (std::map order) so a player can read and diff it.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool Preferences::Flush()
{
    // Tested before writeBlocked_, so a blocked session that changes nothing reports success and
    // records no failure.
    if (!dirty_)
    {
        return true;
    }
    if (writeBlocked_)
    {
        NoteFailedSave("the file on disk could not be read or moved aside");
        return false;
    }
    std::optional<std::string> error = CreateDirectories(dataDir_, kDirectoryMode);
    if (!error)
    {
        error = WriteFileAtomically(path_, Serialize(), kFileMode);
    }
    if (error)
    {
        NoteFailedSave(*error);
        return false;
    }
    // Cleared only after the write succeeded; clearing it earlier would drop the pending changes
    // after a failure.
    dirty_ = false;
    ++diskChanges_;
    return true;
}

void Preferences::NoteFailedSave(const std::string& cause)
{
    // Counts every failed attempt, repeated or not. Causes A, A, B, A give a total of 4, entries A
    // with 3 and B with 1, and two log lines.
    ++failedSaves_;
    // The frame loop flushes every frame: each cause is said once, not sixty times a second, and
    // not again when it comes back after another.
    auto known = std::find_if(saveFailures_.begin(), saveFailures_.end(),
                              [&](const SaveFailure& failure) { return failure.cause == cause; });
    if (known != saveFailures_.end())
    {
        ++known->count;
        return;
    }
    saveFailures_.push_back(SaveFailure{.cause = cause, .count = 1});
    Log::Format("Preferences {}: could not save: {}", path_.string(), cause);
}

} // namespace engine
