#pragma once
// The texts the game shows and logs are written as composite formats:
// "{0}/{1}", "+{0}", "{0} received {1} exp. {2}/{3}", "{0:00}:{1:00}". Designers
// write them in scenes, so they are read at run time and a bad one must not
// stop the game.
//
// A format is literal text with items `{index}` or `{index:pattern}`; "{{" and
// "}}" stand for one brace. Arguments are integers, floats and texts.
//   - `{0}` writes an integer in decimal and a float as the shortest decimal
//     that reads back as the same value (2.5 -> "2.5", 3.0 -> "3"); a text as is.
//   - A pattern is made of '0' (a digit always shown), '#' (a digit shown only
//     when it matters) and at most one '.': "00" gives at least two integer
//     digits (5 -> "05", 125 -> "125"), "0.0#" one or two decimals. The value is
//     rounded to the pattern's decimals, halves away from zero, on the decimal
//     digits `{0}` would show (2.675 -> "2.68" with "0.00"). A minus sign is
//     written only when a non-zero digit is. Integer digits beyond the pattern
//     are never cut. A text argument, an infinity or NaN is written as `{0}`
//     would write it, whatever the pattern.
//   - Anything else is malformed: a lone brace, an index that is not a number
//     or has no argument, an alignment (",5"), a pattern with other characters.
//     A malformed format is returned as written, and one log line names it and
//     the fault; nothing is thrown.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine
{

class CompositeFormat
{
public:
    class Argument
    {
    public:
        template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>) Argument(I value)
        {
            if constexpr (std::is_signed_v<I>)
            {
                value_ = static_cast<std::int64_t>(value);
            }
            else
            {
                value_ = static_cast<std::uint64_t>(value);
            }
        }
        Argument(float value) : value_(value) {}
        Argument(double value) : value_(value) {}
        Argument(std::string_view text) : value_(text) {}
        Argument(const std::string& text) : value_(std::string_view(text)) {}
        Argument(const char* text) : value_(std::string_view(text)) {}
        // Booleans have no agreed text; convert them where the text is chosen.
        Argument(bool) = delete;

        using Value = std::variant<std::int64_t, std::uint64_t, float, double, std::string_view>;
        const Value& Get() const { return value_; }

    private:
        Value value_;
    };

    static std::string Format(std::string_view format, std::span<const Argument> arguments);
    static std::string Format(std::string_view format, std::initializer_list<Argument> arguments)
    {
        return Format(format, std::span<const Argument>(arguments.begin(), arguments.size()));
    }
    template <class... Args>
    requires(std::is_constructible_v<Argument, const Args&>&&...) static std::string
        Format(std::string_view format, const Args&... arguments)
    {
        const Argument list[] = {Argument(arguments)..., Argument(std::int64_t{0})};
        return Format(format, std::span<const Argument>(list, sizeof...(Args)));
    }
};

} // namespace engine
