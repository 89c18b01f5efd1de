// The checks of texts shown to the player: rich-text labels and composite formats.
#include "FuzzChecks.h"

#include "engine/core/CompositeFormat.h"
#include "engine/ui/RichText.h"

#include <charconv>
#include <vector>

namespace fuzz
{

// Holds the parser to three rules: no run is empty, neighbouring runs differ in colour, and the
// runs joined in order spell what PlainText gives for the same input.
std::string CheckRichText(std::string_view input)
{
    const glm::vec4 base(0.25f, 0.5f, 0.75f, 1.0f);
    const std::vector<engine::TextRun> runs = engine::RichText::Parse(input, base);
    std::string spelled;
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        if (runs[i].text.empty())
        {
            return "an empty run";
        }
        // The colours are compared exactly; the test on i keeps the first run from looking at one
        // before it.
        if (i > 0 && runs[i].color == runs[i - 1].color)
        {
            return "two neighbouring runs of one colour";
        }
        spelled += runs[i].text;
    }
    if (spelled != engine::RichText::PlainText(input))
    {
        return "the runs spell \"" + spelled + "\", the plain text is \"" +
               engine::RichText::PlainText(input) + "\"";
    }
    return {};
}

// The first line is the format and the rest are its arguments: "{0} of {1}", "3" and "2.5" on
// three lines give the integer 3 and the number 2.5.
std::string CheckCompositeFormat(std::string_view input)
{
    const std::size_t end = input.find('\n');
    const std::string_view format = input.substr(0, end);
    // Each further line is an argument: an integer if it reads as one, else a number, else a text.
    std::vector<std::string> lines;
    // A newline with nothing after it still gives one argument, an empty text. Without a newline
    // there are no arguments.
    if (end != std::string_view::npos)
    {
        std::string_view rest = input.substr(end + 1);
        while (true)
        {
            const std::size_t cut = rest.find('\n');
            lines.emplace_back(rest.substr(0, cut));
            if (cut == std::string_view::npos)
            {
                break;
            }
            rest.remove_prefix(cut + 1);
        }
    }
    // The text arguments are made from views into lines, so lines is complete before the first one
    // is made: growing it could move the characters.
    std::vector<engine::CompositeFormat::Argument> arguments;
    for (const std::string& line : lines)
    {
        const char* first = line.data();
        const char* last = line.data() + line.size();
        std::int64_t integer = 0;
        double number = 0.0;
        // The whole line must be used up, so "3px" stays a text. An integer too large for 64 bits
        // fails here and is tried as a double.
        if (auto read = std::from_chars(first, last, integer); read.ec == std::errc() && read.ptr == last)
        {
            arguments.emplace_back(integer);
        }
        else if (auto real = std::from_chars(first, last, number); real.ec == std::errc() && real.ptr == last)
        {
            arguments.emplace_back(number);
        }
        else
        {
            arguments.emplace_back(std::string_view(line));
        }
    }
    // Formats with braces are run as well, though their result is not compared with anything.
    const std::string text = engine::CompositeFormat::Format(format, arguments);
    // A format without braces is literal text.
    if (format.find_first_of("{}") == std::string_view::npos && text != format)
    {
        return "a format without items changed: \"" + text + "\"";
    }
    return {};
}

} // namespace fuzz
