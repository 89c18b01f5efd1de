/*
 * Converts a recorded run to line-based text and back, and writes or reads it as a file. ToText
 * puts out a fixed opening line, the run's settings, then for each frame its inputs followed by a
 * line with its digest, and last a frame count. Parse walks the same lines and stops at the first
 * one it can't accept, with the source and line number in the error. WriteEvent and ParseEvent are
 * two halves of one format and share the name tables, so a change to one needs the matching change
 * to the other.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/StateHash.h"
#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine
{

namespace
{

// Has to equal a file's first non-blank line exactly, so changing this text makes Parse refuse
// recordings written before.
constexpr std::string_view kMagic = "starbadge-recording 1";

struct KindName
{
    InputEvent::Kind kind;
    std::string_view name;
};
// Read in both directions: NameOf goes from kind to word, ParseEvent from word to kind. The words
// are stored in files, so renaming one breaks existing recordings, and a new kind needs a row here
// as well as a case in both switches.
constexpr std::array<KindName, 14> kKinds = {{
    {InputEvent::Kind::PointerDown, "down"},
    {InputEvent::Kind::PointerMove, "move"},
    {InputEvent::Kind::PointerUp, "up"},
    {InputEvent::Kind::CancelPointers, "cancel"},
    {InputEvent::Kind::KeyDown, "key-down"},
    {InputEvent::Kind::KeyUp, "key-up"},
    {InputEvent::Kind::ReleaseKeys, "keys-off"},
    {InputEvent::Kind::ControllerStick, "pad"},
    {InputEvent::Kind::JoystickAxes, "stick"},
    {InputEvent::Kind::ScreenSize, "screen"},
    {InputEvent::Kind::Back, "back"},
    {InputEvent::Kind::Scroll, "scroll"},
    {InputEvent::Kind::FocusLost, "focus-lost"},
    {InputEvent::Kind::Closing, "closing"},
}};

// Indexed by the key's numeric value: WriteEvent looks a name up by index and ParseEvent casts the
// found index back to Key, so the order has to follow the enum.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeys = [] {
    std::array<std::string_view, static_cast<size_t>(Key::Count)> names{};
    for (size_t i = 0; i < names.size(); ++i)
    {
        names[i] = kKeyNames[i];
    }
    return names;
}();

std::string_view NameOf(InputEvent::Kind kind)
{
    for (const KindName& k : kKinds)
    {
        if (k.kind == kind)
        {
            return k.name;
        }
    }
    return "?";
}

// Shortest text that reads back as the same float.
std::string Number(float value)
{
    std::array<char, 32> text{};
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("0");
}

std::string Quoted(const std::string& text)
{
    // Escapes quotes, backslashes and line breaks, which keeps the text one word on one line for
    // Words to pick up again. Bytes that are not valid UTF-8 become the replacement character;
    // with the default handler dump would throw.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Hex(uint64_t value)
{
    // Padded to 16 digits because Parse insists on that length: 255 becomes 00000000000000ff.
    return fmt::format("{:016x}", value);
}

void WriteEvent(std::string& out, const InputEvent& e)
{
    out += NameOf(e.kind);
    switch (e.kind)
    {
    case InputEvent::Kind::PointerDown:
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::PointerUp:
        out += fmt::format(" {} {} {}", e.pointer, Number(e.position.x), Number(e.position.y));
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        out += " ";
        out += e.key < Key::Count ? kKeys[static_cast<size_t>(e.key)] : "?";
        break;
    case InputEvent::Kind::JoystickAxes:
        // Only the path is particular to this kind; falling through adds x y, giving for example:
        // stick "ui/pad" 0.5 -1
        out += " " + Quoted(e.path);
        [[fallthrough]];
    case InputEvent::Kind::ControllerStick:
    case InputEvent::Kind::ScreenSize:
        out += fmt::format(" {} {}", Number(e.position.x), Number(e.position.y));
        break;
    case InputEvent::Kind::Scroll:
        out += fmt::format(" {} {} {} {}", Number(e.position.x), Number(e.position.y), Number(e.delta.x),
                           Number(e.delta.y));
        break;
    case InputEvent::Kind::CancelPointers:
    case InputEvent::Kind::ReleaseKeys:
    case InputEvent::Kind::Back:
    case InputEvent::Kind::FocusLost:
    case InputEvent::Kind::Closing:
        break;
    }
}

// Splits a line into words; a word that opens with a quote runs to its closing quote, escapes and all.
class Words
{
  public:
    explicit Words(std::string_view line) : line_(line) {}

    // Returns false and leaves the word untouched at the end of the line. Quoted words keep their
    // quotes: stick "a b" 0 1 yields four words, and the second still needs ParseQuoted to undo
    // it.
    bool Next(std::string_view& word)
    {
        while (at_ < line_.size() && line_[at_] == ' ')
        {
            ++at_;
        }
        if (at_ >= line_.size())
        {
            return false;
        }
        const size_t from = at_;
        if (line_[at_] == '"')
        {
            ++at_;
            while (at_ < line_.size() && line_[at_] != '"')
            {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the word.
                at_ += line_[at_] == '\\' ? 2 : 1;
            }
            // Takes in the closing quote. If that quote is missing, or a backslash comes last, at_
            // stands at or beyond the end and is brought back to it; ParseQuoted then refuses the
            // word.
            at_ = std::min(at_ + 1, line_.size());
        }
        else
        {
            while (at_ < line_.size() && line_[at_] != ' ')
            {
                ++at_;
            }
        }
        word = line_.substr(from, at_ - from);
        return true;
    }
    std::string_view Rest()
    {
        while (at_ < line_.size() && line_[at_] == ' ')
        {
            ++at_;
        }
        return line_.substr(at_);
    }
    bool AtEnd() { return Rest().empty(); }

  private:
    std::string_view line_;
    size_t at_ = 0;
};

template <class T> bool ParseNumber(std::string_view text, T& out)
{
    // Both checks count: from_chars stops at the first foreign character, so 12x would pass as 12
    // without the comparison with the end, while ec catches a value too large for T.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(std::string_view text, float& out)
{
    // from_chars also accepts inf and nan, which are turned away here.
    return ParseNumber(text, out) && std::isfinite(out);
}

bool ParseQuoted(std::string_view text, std::string& out)
{
    if (text.size() < 2 || text.front() != '"')
    {
        return false;
    }
    // With exceptions off, malformed JSON comes back as a discarded value, for which is_string is
    // false, so one test covers bad syntax and a wrong type.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_string())
    {
        return false;
    }
    out = json.get<std::string>();
    return true;
}

// The input after "<frame> <b|t> ", or a reason it is not one.
std::optional<std::string> ParseEvent(Words& words, InputEvent& e)
{
    std::string_view name;
    if (!words.Next(name))
    {
        return "an input needs its kind";
    }
    const auto kind = std::find_if(kKinds.begin(), kKinds.end(), [&](const KindName& k) { return k.name == name; });
    if (kind == kKinds.end())
    {
        return fmt::format("unknown input \"{}\"", name);
    }
    e.kind = kind->kind;
    std::string_view a, b, c;
    switch (e.kind)
    {
    case InputEvent::Kind::PointerDown:
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::PointerUp:
        if (!words.Next(a) || !words.Next(b) || !words.Next(c) || !ParseNumber(a, e.pointer) ||
            !ParseFloat(b, e.position.x) || !ParseFloat(c, e.position.y))
        {
            return fmt::format("\"{}\" needs a pointer number and x y", name);
        }
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    {
        const auto key = words.Next(a) ? std::find(kKeys.begin(), kKeys.end(), a) : kKeys.end();
        if (key == kKeys.end())
        {
            return fmt::format("\"{}\" needs a key (W A S D Up Down Left Right Space Enter Escape 1 2)", name);
        }
        e.key = static_cast<Key>(key - kKeys.begin());
        break;
    }
    case InputEvent::Kind::JoystickAxes:
        // The path goes into a, leaving b and c for the x y that the shared case reads next.
        if (!words.Next(a) || !ParseQuoted(a, e.path))
        {
            return "\"stick\" needs the quoted path of the stick, then x y";
        }
        [[fallthrough]];
    case InputEvent::Kind::ControllerStick:
    case InputEvent::Kind::ScreenSize:
        if (!words.Next(b) || !words.Next(c) || !ParseFloat(b, e.position.x) || !ParseFloat(c, e.position.y))
        {
            return fmt::format("\"{}\" needs x y", name);
        }
        break;
    case InputEvent::Kind::Scroll:
    {
        std::string_view d;
        if (!words.Next(a) || !words.Next(b) || !words.Next(c) || !words.Next(d) ||
            !ParseFloat(a, e.position.x) || !ParseFloat(b, e.position.y) || !ParseFloat(c, e.delta.x) ||
            !ParseFloat(d, e.delta.y))
        {
            return "\"scroll\" needs x y and the scroll's dx dy";
        }
        break;
    }
    case InputEvent::Kind::CancelPointers:
    case InputEvent::Kind::ReleaseKeys:
    case InputEvent::Kind::Back:
    case InputEvent::Kind::FocusLost:
    case InputEvent::Kind::Closing:
        break;
    }
    // Kinds without values come through here too, so surplus words, as in back 5, are refused
    // rather than dropped.
    if (!words.AtEnd())
    {
        return fmt::format("\"{}\" has more after it than it takes: \"{}\"", name, words.Rest());
    }
    return std::nullopt;
}

} // namespace

std::string InputRecording::ToText() const
{
    std::string out;
    out.reserve(64 * frames.size() + preferences.size() + 256);
    out += kMagic;
    out += fmt::format("\nseed {}\n", seed);
    // The JSON dump gives enough digits to read back as the same double, so the step survives the
    // round trip.
    out += fmt::format("step {}\n", nlohmann::json(step).dump());
    out += "start";
    for (const std::string& argument : start)
    {
        out += " " + Quoted(argument);
    }
    // Goes out unquoted and comes back through Rest, so inner spaces survive, but it has to be a
    // single line.
    out += "\ndata " + data + "\n";
    // One line whatever it holds: a compact JSON dump has no raw line breaks.
    const nlohmann::json prefs = nlohmann::json::parse(preferences, nullptr, false);
    // Anything but a JSON object is replaced by {}, since Parse accepts nothing else on this line.
    out += "preferences " +
           (prefs.is_object() ? prefs.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                              : std::string("{}")) +
           "\n";
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Frames are numbered from 1, so frames[0] is written as 1. Its inputs come first and the
        // "=" line closes it, for example 1 b down 0 10 20 and then 1 = 00000000000000ff. A frame
        // without inputs still gets its "=" line.
        const std::string frame = std::to_string(i + 1);
        for (const Input& input : frames[i].inputs)
        {
            out += frame;
            out += input.at == Point::BeforeFrame ? " b " : " t ";
            WriteEvent(out, input.event);
            out += '\n';
        }
        out += frame + " = " + Hex(frames[i].checksum) + "\n";
    }
    // So a file cut off at a line's end does not pass for a shorter run.
    out += fmt::format("end {}\n", frames.size());
    return out;
}

std::optional<InputRecording> InputRecording::Parse(std::string_view text, const std::string& source,
                                                    std::string& error)
{
    InputRecording recording;
    size_t lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error = fmt::format("{}:{}: {}", source, lineNumber, message);
        return std::nullopt;
    };
    bool sawMagic = false;
    bool sawEnd = false;
    std::vector<Input> inputs; // of the frame being read
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        // Without a final line break end is npos: substr then takes all that is left and text
        // becomes empty, which ends the loop.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        if (line.empty())
        {
            continue;
        }
        if (!sawMagic)
        {
            if (line != kMagic)
            {
                return fail(fmt::format("not a recording (it should open with \"{}\")", kMagic));
            }
            sawMagic = true;
            continue;
        }
        if (sawEnd)
        {
            return fail("more after the \"end\" line");
        }
        Words words(line);
        std::string_view first;
        // On a line of nothing but spaces, first stays empty and reaches the frame branch, where
        // it fails as an unknown line.
        words.Next(first);
        if (first == "end")
        {
            std::string_view value;
            size_t count = 0;
            if (!words.Next(value) || !ParseNumber(value, count) || !words.AtEnd())
            {
                return fail("\"end\" needs the number of frames");
            }
            if (count != recording.frames.size())
            {
                return fail(fmt::format("\"end\" says {} frames, the file has {}", count, recording.frames.size()));
            }
            sawEnd = true;
        }
        else if (first == "seed")
        {
            std::string_view value;
            if (!words.Next(value) || !ParseNumber(value, recording.seed) || !words.AtEnd())
            {
                return fail("\"seed\" needs a whole number");
            }
        }
        else if (first == "step")
        {
            std::string_view value;
            // Written as !(step > 0.0) so that nan fails too, besides 0 and negatives; isfinite
            // then stops inf.
            if (!words.Next(value) || !ParseNumber(value, recording.step) || !(recording.step > 0.0) ||
                !std::isfinite(recording.step) || !words.AtEnd())
            {
                return fail("\"step\" needs the frame's length in seconds, above 0");
            }
        }
        else if (first == "start")
        {
            std::string_view word;
            while (words.Next(word))
            {
                std::string argument;
                if (!ParseQuoted(word, argument))
                {
                    return fail(fmt::format("\"start\" takes quoted arguments, not {}", word));
                }
                recording.start.push_back(std::move(argument));
            }
        }
        else if (first == "data")
        {
            recording.data = std::string(words.Rest());
        }
        else if (first == "preferences")
        {
            const std::string_view json = words.Rest();
            const nlohmann::json prefs = nlohmann::json::parse(json, nullptr, false);
            if (!prefs.is_object())
            {
                return fail("\"preferences\" needs the stored preferences as one JSON object");
            }
            recording.preferences = std::string(json);
        }
        else
        {
            long long frame = 0;
            // Only the frame after the last closed one is accepted. With two frames closed 3 is
            // expected, so a gap, a repeat, or an input for frame 2 after its "=" line is refused.
            const long long expected = static_cast<long long>(recording.frames.size()) + 1;
            if (!ParseNumber(first, frame))
            {
                return fail(fmt::format("unknown line \"{}\"", first));
            }
            if (frame != expected)
            {
                return fail(fmt::format("frame {} where frame {} comes next", frame, expected));
            }
            std::string_view where;
            words.Next(where);
            if (where == "=")
            {
                std::string_view digest;
                Frame closed;
                // Where from_chars stopped must be the end of the word: 16 characters ending in fg
                // stop at the g and fail.
                if (!words.Next(digest) || digest.size() != 16 || !words.AtEnd() ||
                    std::from_chars(digest.data(), digest.data() + digest.size(), closed.checksum, 16).ptr !=
                        digest.data() + digest.size())
                {
                    return fail("a \"=\" line needs the frame's digest: 16 hex digits");
                }
                // A moved-from vector holds unspecified contents, so it is cleared before it
                // collects the next frame's inputs.
                closed.inputs = std::move(inputs);
                inputs.clear();
                recording.frames.push_back(std::move(closed));
                continue;
            }
            if (where != "b" && where != "t")
            {
                return fail("after the frame comes \"b\" (before it), \"t\" (at its input point) or \"=\"");
            }
            Input input;
            input.at = where == "b" ? Point::BeforeFrame : Point::FrameStart;
            if (std::optional<std::string> fault = ParseEvent(words, input.event))
            {
                return fail(*fault);
            }
            inputs.push_back(std::move(input));
        }
    }
    if (!sawMagic)
    {
        return fail("empty: not a recording");
    }
    // Catches inputs left open even when an "end" line follows, since the count there covers
    // closed frames only.
    if (!inputs.empty())
    {
        return fail(fmt::format("inputs of frame {} with no \"=\" line closing it (a cut-off file?)",
                                recording.frames.size() + 1));
    }
    if (!sawEnd)
    {
        return fail("no \"end\" line: a cut-off file?");
    }
    return recording;
}

bool InputRecording::Write(const std::filesystem::path& file, std::string& error) const
{
    if (std::optional<std::string> fault = WriteFileAtomically(file, ToText(), 0644))
    {
        error = *fault;
        return false;
    }
    return true;
}

std::optional<InputRecording> InputRecording::Read(const std::filesystem::path& file, std::string& error)
{
    FileReadResult read = ReadWholeFile(file);
    if (read.status == FileReadResult::Status::NotFound)
    {
        error = file.string() + ": no such file";
        return std::nullopt;
    }
    if (read.status != FileReadResult::Status::Ok)
    {
        error = read.error;
        return std::nullopt;
    }
    return Parse(read.contents, file.string(), error);
}

std::string InputRecording::DigestOfFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        if (it->is_regular_file(ec))
        {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no set order, so without sorting the same folder could give
    // different digests.
    std::sort(files.begin(), files.end());
    StateHash hash;
    for (const std::filesystem::path& file : files)
    {
        // Relative to the folder and with forward slashes, so the digest does not depend on where
        // the folder lies or on the platform's separator.
        const std::string name = file.lexically_relative(folder).generic_string();
        const FileReadResult read = ReadWholeFile(file);
        for (const std::string* bytes : {&name, &read.contents})
        {
            // The length goes in first so that boundaries count: name ab with contents c feeds
            // other values than name a with contents bc. It also tells a short last word from one
            // padded with leading zero bytes.
            hash.Add(static_cast<uint64_t>(bytes->size()));
            for (size_t i = 0; i < bytes->size(); i += 8)
            {
                uint64_t word = 0;
                for (size_t j = i; j < std::min(i + 8, bytes->size()); ++j)
                {
                    // Packs up to eight bytes, the first one highest: abc becomes 0x616263.
                    // Shifting instead of copying memory gives the same word whatever the
                    // machine's byte order.
                    word = (word << 8) | static_cast<unsigned char>((*bytes)[j]);
                }
                hash.Add(word);
            }
        }
    }
    return Hex(hash.Value());
}

} // namespace engine
