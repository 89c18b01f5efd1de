#include "engine/serial/FindDuplicateKey.h"

#include "engine/serial/OverflowingNumbers.h"
#include "engine/serial/ReadContext.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace engine
{
namespace
{

// One open object or array on the way down, and where the parser is in it.
struct Level
{
    bool object = false;
    std::set<std::string, std::less<>> keys;
    std::string key;
    std::size_t index = 0;
};

std::string PointerTo(const std::vector<Level>& levels, std::string_view last)
{
    std::string pointer;
    for (std::size_t i = 0; i + 1 < levels.size(); ++i)
    {
        const Level& level = levels[i];
        pointer += '/';
        pointer += level.object ? EscapePointerSegment(level.key) : std::to_string(level.index);
    }
    return pointer + "/" + EscapePointerSegment(last);
}

} // namespace

std::optional<std::string> FindDuplicateKey(std::string_view text)
{
    std::vector<Level> levels;
    std::optional<std::string> found;
    // After a value, a container or a scalar, the array it sits in moves to its next element.
    auto elementDone = [&]
    {
        if (!levels.empty() && !levels.back().object)
        {
            ++levels.back().index;
        }
    };
    using Event = nlohmann::json::parse_event_t;
    const nlohmann::json::parser_callback_t callback = [&](int, Event event, nlohmann::json& parsed)
    {
        switch (event)
        {
        case Event::object_start:
        case Event::array_start:
            levels.push_back(Level{.object = event == Event::object_start});
            break;
        case Event::key:
        {
            Level& level = levels.back();
            level.key = parsed.get<std::string>();
            if (!found && !level.keys.insert(level.key).second)
            {
                found = PointerTo(levels, level.key);
            }
            break;
        }
        case Event::object_end:
        case Event::array_end:
            levels.pop_back();
            elementDone();
            break;
        case Event::value:
            elementDone();
            break;
        }
        // Nothing is kept: only the keys matter here.
        return event == Event::key || event == Event::object_start || event == Event::array_start;
    };
    // A number beyond a double's range would stop the parser short of the keys after it.
    const std::optional<std::string> saturated = SaturateOverflowingNumbers(text);
    const std::string_view source = saturated ? std::string_view(*saturated) : text;
    [[maybe_unused]] const nlohmann::json discarded = nlohmann::json::parse(source.begin(), source.end(), callback, false);
    return found;
}

} // namespace engine
