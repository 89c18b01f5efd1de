/*
 * Turns the argument vector into an AppOptions and, for recordings, turns the part that shapes a
 * run's start back into arguments. One pass over argv fills the options and checks each value by
 * itself; rules that join two options wait until the pass is over, so the order on the command
 * line does not matter. The first problem found ends the parse with one message, which main prints
 * above the usage text. Bot skill and clock are checked here but kept as text, and the code that
 * starts the run parses them again.
 */
#include "app/AppOptions.h"

#include "game/bot/BotSkill.h"
#include "game/progress/LocalDateTime.h"

#include <charconv>
#include <string_view>

namespace app
{

// Kept by hand beside the option names in ParseOptions, so a new option has to be added in both
// places. The closing newline matters, as main prints the text as it is.
std::string Usage()
{
    return "usage: starbadge [--headless] [--frames N] [--scene NAME] [--data-dir DIR] [--assets DIR]\n"
           "                 [--seed N] [--fps N] [--screenshot FILE.png --frames N [--screen WxH]] [--dump-scene NAME]\n"
           "                 [--scene Arena|Game --hero ID] [--scene NAME --tab N] [--input SCRIPT.json]\n"
           "                 [--headless --press PATH ...] [--fixed-step] [--record FILE] [--clock DATETIME]\n"
           "                 [--headless --wav FILE.wav]\n"
           "                 [--headless --bot --matches N --seed S [--hero ID] [--data-dir DIR]\n"
           "                  [--bot-skill skilled|novice]]\n"
           "       starbadge --replay FILE [--assets DIR]\n";
}

namespace
{
// Succeeds only when the whole text is one number that fits T: empty text, "12x", "+5" and an
// overflowing value all fail. A failure may still have written to out ("12x" leaves 12), so
// callers must not use it then.
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    // The end is passed explicitly because a view need not stop at a terminator: ParseScreen hands
    // in the "1280" of "1280x720".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH", each a whole number of pixels a window can have.
std::optional<std::pair<int, int>> ParseScreen(std::string_view text)
{
    // The --screen error message spells this limit out too; change both together.
    constexpr int kLargest = 8192;
    const size_t x = text.find('x');
    int width = 0;
    int height = 0;
    // The npos test must come first: with no 'x', x + 1 wraps to 0 and "1280" would be read as
    // both width and height. "1280x720x2" fails because its height text, "720x2", is not all
    // number.
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), width) ||
        !ParseNumber(text.substr(x + 1), height) || width < 1 || height < 1 || width > kLargest ||
        height > kLargest)
    {
        return std::nullopt;
    }
    return std::pair{width, height};
}
} // namespace

std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error)
{
    AppOptions options;
    // A replay takes its start from the recording; anything else given with it would be ignored.
    std::string besideReplay;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        // Keeps only the first such option, for the error after the loop. Values never reach this
        // test, since value() steps over them; --headless is left out, so it may stand beside
        // --replay.
        if (arg != "--replay" && arg != "--assets" && arg != "--headless" && besideReplay.empty() &&
            arg.starts_with("--"))
        {
            besideReplay = arg;
        }
        // Takes the word after the current option and moves i onto it, so the loop's own ++i lands
        // on the next option: with --seed at 1 and 7 at 2, parsing resumes at 3. Call it once per
        // option. A single dash passes, so "-5" gets as far as the number checks.
        auto value = [&]() -> std::optional<std::string>
        {
            if (i + 1 >= argc)
            {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            // No value of ours starts with "--": taken as one, an option left out before another
            // would swallow it and the error would fall on the wrong word.
            const std::string_view next = argv[i + 1];
            if (next.starts_with("--"))
            {
                error = std::string(arg) + " needs a value, not the option " + std::string(next);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--headless")
        {
            options.headless = true;
        }
        else if (arg == "--bot")
        {
            options.bot = true;
        }
        else if (arg == "--help" || arg == "-h")
        {
            // Parsing goes on, so a bad argument after this one still ends in an error instead of
            // the help.
            options.help = true;
        }
        else if (arg == "--fixed-step")
        {
            options.fixedStep = true;
        }
        else if (arg == "--data-dir" || arg == "--assets" || arg == "--dump-scene" || arg == "--scene" ||
                 arg == "--screenshot" || arg == "--frames" || arg == "--seed" || arg == "--hero" ||
                 arg == "--fps" || arg == "--tab" || arg == "--press" || arg == "--input" ||
                 arg == "--matches" || arg == "--record" || arg == "--replay" || arg == "--clock" ||
                 arg == "--wav" || arg == "--bot-skill" || arg == "--screen")
        {
            auto v = value();
            if (!v)
            {
                return std::nullopt;
            }
            if (arg == "--data-dir")
            {
                options.dataDir = *v;
            }
            else if (arg == "--assets")
            {
                options.assetDir = *v;
            }
            else if (arg == "--dump-scene")
            {
                options.dumpScene = *v;
            }
            else if (arg == "--scene")
            {
                options.scene = *v;
            }
            else if (arg == "--press")
            {
                // Repeats add up in the order given, while for the other options that take a value
                // the last one wins.
                options.presses.push_back(*v);
            }
            else if (arg == "--hero")
            {
                options.hero = *v;
            }
            else if (arg == "--input")
            {
                options.input = *v;
            }
            else if (arg == "--record")
            {
                options.record = *v;
            }
            else if (arg == "--wav")
            {
                options.wav = *v;
            }
            else if (arg == "--replay")
            {
                options.replay = *v;
            }
            else if (arg == "--bot-skill")
            {
                if (!game::BotSkill::Named(*v))
                {
                    error = "--bot-skill is skilled or novice, not \"" + *v + "\"";
                    return std::nullopt;
                }
                options.botSkill = *v;
            }
            else if (arg == "--clock")
            {
                // This is where a bad date gets reported: StartGame parses the text again but sets
                // no clock, without a word, if that fails.
                if (!game::ParseDateTime(*v))
                {
                    error = "--clock needs an ISO 8601 date and time (2024-03-05T14:07:09+01:00), not \"" +
                            *v + "\"";
                    return std::nullopt;
                }
                options.clock = *v;
            }
            else if (arg == "--screenshot")
            {
                options.screenshot = *v;
            }
            else if (arg == "--screen")
            {
                options.screen = ParseScreen(*v);
                if (!options.screen)
                {
                    error = "--screen needs a width and a height in pixels, 1 to 8192 each, as 1280x720, not \"" +
                            *v + "\"";
                    return std::nullopt;
                }
            }
            else if (arg == "--tab")
            {
                int tab = 0;
                // Only the lower bound can be checked here; StartGame compares the page with the
                // menu's PageCount once the scene is open.
                if (!ParseNumber(*v, tab) || tab < 0)
                {
                    error = "--tab needs a page number from 0, not \"" + *v + "\"";
                    return std::nullopt;
                }
                options.tab = tab;
            }
            else if (arg == "--matches")
            {
                int matches = 0;
                if (!ParseNumber(*v, matches) || matches < 1)
                {
                    error = "--matches needs a positive whole number, not \"" + *v + "\"";
                    return std::nullopt;
                }
                options.matches = matches;
            }
            else if (arg == "--frames")
            {
                int frames = 0;
                if (!ParseNumber(*v, frames) || frames < 1)
                {
                    error = "--frames needs a positive whole number, not \"" + *v + "\"";
                    return std::nullopt;
                }
                options.frames = frames;
            }
            else if (arg == "--fps")
            {
                int fps = 0;
                // 0 is stored as a value, not as nothing, so Play does not replace it with the
                // player's saved cap or the fixed-step 60.
                if (!ParseNumber(*v, fps) || fps < 0)
                {
                    error =
                        "--fps needs a whole number of frames a second (0 for no cap), not \"" + *v + "\"";
                    return std::nullopt;
                }
                options.fps = fps;
            }
            else
            {
                if (!ParseNumber(*v, options.seed))
                {
                    // The seed is unsigned: -5 would wrap round to a seed nobody asked for.
                    error = "--seed needs a whole number from 0, not \"" + *v + "\"";
                    return std::nullopt;
                }
            }
        }
        else
        {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
    }
    // From here on the options are checked against each other, which needs the complete set: --bot
    // may come before --headless.
    if (options.screen && !options.screenshot)
    {
        error = "--screen sizes the screenshot: add --screenshot FILE.png";
        return std::nullopt;
    }
    if (options.bot && !options.headless)
    {
        error = "--bot plays headless: add --headless";
        return std::nullopt;
    }
    // With the check above, a bot skill needs both --bot and --headless.
    if (options.botSkill && !options.bot)
    {
        error = "--bot-skill is the bot's: add --bot";
        return std::nullopt;
    }
    if (options.replay && !besideReplay.empty())
    {
        error = "--replay takes the run's start from the recording; only --assets goes with it, not " +
                besideReplay;
        return std::nullopt;
    }
    return options;
}

// Flag and value are separate entries, so a value with spaces needs no quoting: scene Arena with
// tab 2 gives --scene, Arena, --tab, 2. The seed is absent because Run stores it in the recording
// as a field of its own.
std::vector<std::string> StartArguments(const AppOptions& options)
{
    std::vector<std::string> arguments;
    if (options.scene)
    {
        arguments.insert(arguments.end(), {"--scene", *options.scene});
    }
    if (options.hero)
    {
        arguments.insert(arguments.end(), {"--hero", *options.hero});
    }
    if (options.tab)
    {
        arguments.insert(arguments.end(), {"--tab", std::to_string(*options.tab)});
    }
    // Run fills in the clock of a recorded run before calling this, so its recording holds a start
    // moment even when --clock was not given.
    if (options.clock)
    {
        arguments.insert(arguments.end(), {"--clock", *options.clock});
    }
    return arguments;
}

} // namespace app
