// The checks of the player's stored data and of the configuration: the progress document, the
// preferences file and the configuration text.
#include "FuzzChecks.h"
#include "FuzzWorkspace.h"

#include "game/progress/GameConfigModel.h"
#include "game/progress/GameState.h"
#include "game/progress/GameStateService.h"

#include "engine/core/Preferences.h"
#include "engine/core/TextResources.h"
#include "engine/scene/World.h"
#include "engine/serial/FindDuplicateKey.h"
#include "engine/serial/JsonText.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace fuzz
{

namespace
{

// A zone with daylight saving, so dates read without an offset meet gaps and repeated hours; set for
// the check alone, so a replay gives the same answer on any machine.
class ScopedZone
{
  public:
    // Saves the current zone before replacing it, and calls tzset so the C library's local time
    // functions take up the change at once.
    explicit ScopedZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            // Copied into a string of its own, because the setenv below may overwrite or free the
            // storage getenv points into.
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts back what the constructor found. A variable that was not set is removed rather than set
    // to an empty text, since the two are different environments.
    ~ScopedZone()
    {
        if (old_)
        {
            ::setenv("TZ", old_->c_str(), 1);
        }
        else
        {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // A copy would restore the old zone when it ended, while the first object still relied on the
    // new one.
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

  private:
    std::optional<std::string> old_;
};

const std::vector<std::string> kDocumentKeys = {"TotalStarCount",
                                                "Energy",
                                                "Coins",
                                                "Crystals",
                                                "StarRoadReceivedRewards",
                                                "CharactersProgress",
                                                "SelectedCharacter",
                                                "LastSupportedRewardShown",
                                                "LastSupportedRewardClaim"};
const std::vector<std::string> kHeroKeys = {"Id", "StarCount", "TokensCount", "Level", "HasBeenSeen"};

// True when `object` has exactly `keys`, in that order. A missing, extra or swapped key fails:
// with "Coins" saved before "Energy", the second key already differs.
bool HasKeysInOrder(const nlohmann::ordered_json& object, const std::vector<std::string>& keys)
{
    // Comparing the sizes first also keeps `i` within `keys` in the loop below.
    if (!object.is_object() || object.size() != keys.size())
    {
        return false;
    }
    std::size_t i = 0;
    for (const auto& item : object.items())
    {
        if (item.key() != keys[i++])
        {
            return false;
        }
    }
    return true;
}

// The document's format: compact, every key in declared order, each hero likewise.
std::string FormatFault(const std::string& saved)
{
    // ordered_json keeps the keys in the order of the text, where plain json would sort them and
    // hide a wrong order. The last argument turns parse errors into a discarded value instead of
    // an exception.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(saved, nullptr, false);
    if (parsed.is_discarded())
    {
        return "the saved text is not JSON";
    }
    if (engine::DumpCompact(parsed) != saved)
    {
        return "the saved text is not compact";
    }
    if (!HasKeysInOrder(parsed, kDocumentKeys))
    {
        return "the saved keys are not the record's, in order";
    }
    // The key is sure to exist here, because the check above has passed; operator[] on a const
    // object must not be given a missing key. A hero that is not an object fails in
    // HasKeysInOrder.
    for (const auto& hero : parsed["CharactersProgress"])
    {
        if (!HasKeysInOrder(hero, kHeroKeys))
        {
            return "a saved hero's keys are not the record's, in order";
        }
    }
    return {};
}

// What one RunStore saw: the errors, the kept-aside key and the state as they stood after loading,
// and the text written by the save that followed.
struct StoreRun
{
    std::string configError;
    std::string preservedKey;
    game::GameState state;
    std::string saved;
};

// One scene's store on a device whose preferences hold `document`, saved at once.
StoreRun RunStore(const std::filesystem::path& dataDir, std::string_view document)
{
    auto prefs = std::make_shared<engine::Preferences>(dataDir);
    // Both runs of CheckProgressDocument share one directory, so what the first run left is
    // cleared before the second document is put in.
    prefs->DeleteAll();
    prefs->SetString(game::GameStateService::ProgressKey, document);
    StoreRun run;
    engine::World world(engine::WorldSettings{.assetDir = engine::DefaultAssetDir(), .preferences = prefs});
    auto& store = world.CreateObject("Progress").AddComponent<game::GameStateService>();
    // Taken before SaveProgress, so that the state compared later is the result of loading alone.
    run.configError = store.ConfigError();
    run.preservedKey = store.PreservedDocumentKey();
    run.state = store.State();
    store.SaveProgress();
    run.saved = prefs->GetString(game::GameStateService::ProgressKey);
    return run;
}

} // namespace

std::string CheckProgressDocument(std::string_view input)
{
    // The zone is written as a POSIX rule: one hour ahead of UTC, two in summer. On the last
    // Sunday of March 02:30 does not exist, and on the last Sunday of October it comes twice.
    ScopedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::filesystem::path dataDir = FuzzWorkspace::Get().FreshDir("progress");
    const StoreRun first = RunStore(dataDir, input);
    if (!first.configError.empty())
    {
        return "the shipped configuration did not load: " + first.configError;
    }

    // Loading (the mirrors' first writes) must leave the record as the reader made it, and whatever
    // the read drops or defaults keeps the original aside. A key twice makes the document a corrupt one.
    nlohmann::json json;
    engine::ReadContext context("VH_PROGRESS");
    context.ReportDropped();
    // With a repeated key there is no single right reading to compare with, so the check asks just
    // that the original was kept. Text that is not a JSON object skips both branches and goes on
    // to the checks of the saved text.
    if (const std::optional<std::string> repeat = engine::FindDuplicateKey(input))
    {
        if (first.preservedKey.empty())
        {
            return "a document with the key at " + *repeat + " twice was not kept aside";
        }
    }
    else if (engine::ParseJson(input, json, context, engine::NumberOverflow::Saturate) && json.is_object())
    {
        game::GameState read;
        engine::ReadJson(json, read, context);
        if (!(read == first.state))
        {
            return "loading changed the record: read " + engine::WriteCompact(read) + ", loaded " +
                   engine::WriteCompact(first.state);
        }
        // Asked one way only: a lossy read must have kept the original, but a clean read with a
        // kept original is not reported here.
        if (!context.Ok() && first.preservedKey.empty())
        {
            return "a read that lost something kept nothing aside: " + context.ErrorText();
        }
    }

    // From here on every input counts, however broken: whatever was loaded must be saved in the
    // fixed format.
    if (std::string fault = FormatFault(first.saved); !fault.empty())
    {
        return fault + ": " + first.saved;
    }
    // Saving must reach a fixed point in one step: the store's own text, read again, keeps nothing
    // aside, gives an equal state and is saved byte for byte the same.
    const StoreRun second = RunStore(dataDir, first.saved);
    if (!second.preservedKey.empty())
    {
        return "the saved text could not be read back as written: " + first.saved;
    }
    if (!(second.state == first.state) || second.saved != first.saved)
    {
        return "the second read differs: " + first.saved + " read back as " + second.saved;
    }
    return {};
}

// Loads and saves twice. The first pass may meet any bytes at all; the second meets the store's
// own file and must change nothing.
std::string CheckPreferencesFile(std::string_view input)
{
    const std::filesystem::path dir = FuzzWorkspace::Get().FreshDir("preferences");
    const std::filesystem::path file = dir / std::string(engine::Preferences::kFileName);
    WriteFile(file, input);
    // Counts the files set aside as corrupt by their names, walking the directory anew on each
    // call.
    auto corruptCopies = [&dir]
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
        {
            count += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    // A change that leaves the values as they are still makes the store write its own file.
    constexpr std::string_view kProbe = "\x01"
                                        "fuzz probe";
    // Each call builds a new Preferences, so the values come from the file on disk and not from
    // the memory of the earlier pass.
    auto loadAndSave = [&]
    {
        engine::Preferences prefs(dir);
        prefs.SetInt(kProbe, 1);
        prefs.DeleteKey(kProbe);
        return prefs.Flush();
    };
    if (!loadAndSave())
    {
        return "the first save failed";
    }
    const std::string saved = ReadFile(file);
    // The count is taken after the first pass, because broken input may rightly leave a copy then.
    // If that made one, there must still be one after the second pass.
    const std::size_t copies = corruptCopies();
    if (!loadAndSave())
    {
        return "the second save failed";
    }
    if (corruptCopies() != copies)
    {
        return "the saved file was not read back as written: " + saved;
    }
    if (ReadFile(file) != saved)
    {
        return "the second save differs: " + saved + " then " + ReadFile(file);
    }
    return {};
}

std::string CheckConfiguration(std::string_view input)
{
    std::string error;
    const auto model = game::ParseGameConfig(input, "configuration.json", &error);
    // Exactly one of model and error must be present. The two sides are equal in both faulty
    // cases: no model with an empty error, and a model with an error text.
    if (!model == error.empty())
    {
        return model ? "a model came with an error: " + error : "no model and no error";
    }
    std::size_t start = 0;
    while (start < error.size())
    {
        // The last line has no newline after it, so find gives npos and min brings that back to
        // the end of the text.
        const std::size_t end = std::min(error.find('\n', start), error.size());
        // The 21 characters are the file name given to ParseGameConfig, a colon, a space and the
        // slash that starts the place. An empty line between errors fails too.
        if (error.compare(start, 21, "configuration.json: /") != 0)
        {
            return "an error names no place: " + error.substr(start, end - start);
        }
        start = end + 1;
    }
    if (model)
    {
        // Zero is accepted for both values.
        if (model->MaxEnergy < 0 || model->StarsLoseCount < 0)
        {
            return "a negative energy maximum or star loss was accepted";
        }
        for (std::int32_t bonus : model->StarsCollectingBonus)
        {
            if (bonus < 0)
            {
                return "a negative star bonus was accepted";
            }
        }
    }
    return {};
}

} // namespace fuzz
