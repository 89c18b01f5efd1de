/*
 * Expands composite formats by scanning once from left to right, copying literal text and handing
 * each item to FormatItem. An item with a pattern goes through ParsePattern and ToDecimal, then
 * ApplyPattern, which rounds and pads; other items go through Plain. Rounding works on decimal
 * digit strings, not on binary floats, so it agrees with the digits a plain item shows. Faults
 * travel back as texts, and the first one ends the scan.
 */
#include "engine/core/CompositeFormat.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine
{

namespace
{

// A number as decimal digits, without sign or exponent.
struct Decimal
{
    bool negative = false;
    std::string whole;    // no leading zeros; empty for 0
    std::string fraction; // no trailing zeros
};

void Trim(Decimal& d)
{
    // For all zeros find_first_not_of gives npos, which min clamps to the size, so the whole part
    // becomes empty. Below, npos + 1 wraps to 0 and clears the fraction likewise.
    d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
    d.fraction.erase(d.fraction.find_last_not_of('0') + 1);
}

// fmt's shortest form may use an exponent ("1e-05", "1.5e+20"); spell it out.
Decimal FromShortest(std::string text)
{
    Decimal d;
    if (!text.empty() && text.front() == '-')
    {
        d.negative = true;
        text.erase(0, 1);
    }
    int exponent = 0;
    if (const size_t e = text.find_first_of("eE"); e != std::string::npos)
    {
        // atoi accepts both the sign and leading zeros, so "+20" gives 20 and "-05" gives -5.
        exponent = std::atoi(text.c_str() + e + 1);
        text.resize(e);
    }
    std::string digits = text;
    size_t point = digits.find('.');
    if (point == std::string::npos)
    {
        point = digits.size();
    }
    else
    {
        digits.erase(point, 1);
    }
    // The decimal point sits after `point + exponent` digits of `digits`.
    long position = static_cast<long>(point) + exponent;
    // For "1e-05" the digits are "1" and the position is 1 - 5 = -4, so four zeros go in front and
    // the fraction becomes "00001".
    if (position < 0)
    {
        digits.insert(0, static_cast<size_t>(-position), '0');
        position = 0;
    }
    // For "1.5e+20" the digits are "15" and the position is 1 + 20 = 21, so 19 zeros are appended
    // and the fraction is empty.
    if (position > static_cast<long>(digits.size()))
    {
        digits.append(static_cast<size_t>(position) - digits.size(), '0');
    }
    d.whole = digits.substr(0, static_cast<size_t>(position));
    d.fraction = digits.substr(static_cast<size_t>(position));
    Trim(d);
    return d;
}

// Cuts to `decimals` fraction digits, rounding halves away from zero.
void Round(Decimal& d, size_t decimals)
{
    // Nothing to cut; missing digits are padded later by ApplyPattern, not here.
    if (d.fraction.size() <= decimals)
    {
        return;
    }
    // The first dropped digit alone decides. 2.675 at two decimals drops a '5', so "267" becomes
    // "268" and the result is 2.68.
    const bool up = d.fraction[decimals] >= '5';
    d.fraction.resize(decimals);
    if (up)
    {
        // Whole and fraction are joined so that a carry can cross the point.
        std::string digits = d.whole + d.fraction;
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
        {
            digits[--i] = '0';
        }
        if (i == 0)
        {
            // Every digit was a 9, or there were none. 9.996 at two decimals turns "999" into
            // "000" and then "1000", split as "10" and "00"; 0.5 at no decimals starts from an
            // empty text and becomes "1".
            digits.insert(digits.begin(), '1');
        }
        else
        {
            ++digits[i - 1];
        }
        d.whole = digits.substr(0, digits.size() - decimals);
        d.fraction = digits.substr(digits.size() - decimals);
    }
    // Cutting can leave trailing zeros, as 1.204 at two decimals leaves "20". Trimming them lets
    // '#' places stay hidden.
    Trim(d);
}

struct Pattern
{
    size_t minWhole = 0;    // digits from the leftmost '0' to the point
    size_t minFraction = 0; // digits up to the rightmost '0' after the point
    size_t maxFraction = 0; // every placeholder after the point
};

// Returns nothing for a malformed pattern, an empty one included. "0.0#" gives minWhole 1,
// minFraction 1 and maxFraction 2. A '#' between a '0' and the point counts as required, so "0#"
// asks for two whole digits.
std::optional<Pattern> ParsePattern(std::string_view text)
{
    Pattern pattern;
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // `point` is the first '.', so a second one can only turn up in the fraction.
    if (text.empty() || text.find_first_not_of("0#.") != std::string_view::npos ||
        fraction.find('.') != std::string_view::npos)
    {
        return std::nullopt;
    }
    if (const size_t zero = whole.find('0'); zero != std::string_view::npos)
    {
        pattern.minWhole = whole.size() - zero;
    }
    if (const size_t zero = fraction.rfind('0'); zero != std::string_view::npos)
    {
        pattern.minFraction = zero + 1;
    }
    pattern.maxFraction = fraction.size();
    return pattern;
}

// Empty for texts and for infinities and NaN, which no digit pattern can show.
std::optional<Decimal> ToDecimal(const CompositeFormat::Argument::Value& value)
{
    return std::visit(
        [](const auto& v) -> std::optional<Decimal> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string_view>)
            {
                return std::nullopt;
            }
            else
            {
                if constexpr (std::is_floating_point_v<V>)
                {
                    if (!std::isfinite(v))
                    {
                        return std::nullopt;
                    }
                }
                // Each value is formatted in its own type: a float 0.1 gives "0.1", while widened
                // to double it would show the float's rounding error.
                return FromShortest(fmt::format("{}", v));
            }
        },
        value);
}

// Zero has no digits at all in a Decimal, so digits appear only as the pattern demands: "0.00"
// gives "0.00" and "#" gives an empty text.
std::string ApplyPattern(Decimal d, const Pattern& pattern)
{
    Round(d, pattern.maxFraction);
    std::string out;
    // Tested after rounding: -0.004 with "0.00" has no digits left and is written without a minus.
    if (d.negative && (!d.whole.empty() || !d.fraction.empty()))
    {
        out += '-';
    }
    if (d.whole.size() < pattern.minWhole)
    {
        out.append(pattern.minWhole - d.whole.size(), '0');
    }
    out += d.whole;
    if (d.fraction.size() < pattern.minFraction)
    {
        d.fraction.append(pattern.minFraction - d.fraction.size(), '0');
    }
    if (!d.fraction.empty())
    {
        out += '.';
        out += d.fraction;
    }
    return out;
}

std::string Plain(const CompositeFormat::Argument::Value& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string_view>)
            {
                return std::string(v);
            }
            else
            {
                return fmt::format("{}", v);
            }
        },
        value);
}

// Appends the item that starts after '{' at `at`; returns the fault, or an empty text.
std::string FormatItem(std::string_view format, size_t& at, std::span<const CompositeFormat::Argument> arguments,
                       std::string& out)
{
    // `at` is already past the brace, hence the at - 1 in the message.
    const size_t close = format.find('}', at);
    if (close == std::string_view::npos)
    {
        return "a \"{\" at " + std::to_string(at - 1) + " is never closed";
    }
    const std::string_view item = format.substr(at, close - at);
    const size_t colon = item.find(':');
    const std::string_view index = item.substr(0, colon);
    // At most four digits keeps stoul in range, and the digits-only test refuses signs, spaces and
    // an alignment such as "0,5".
    if (index.empty() || index.size() > 4 || index.find_first_not_of("0123456789") != std::string_view::npos)
    {
        return "\"{" + std::string(item) + "}\" does not start with an argument number";
    }
    const size_t number = static_cast<size_t>(std::stoul(std::string(index)));
    if (number >= arguments.size())
    {
        return "\"{" + std::string(item) + "}\" names argument " + std::to_string(number) + " of " +
               std::to_string(arguments.size());
    }
    const auto& value = arguments[number].Get();
    if (colon == std::string_view::npos)
    {
        out += Plain(value);
    }
    else
    {
        const std::optional<Pattern> pattern = ParsePattern(item.substr(colon + 1));
        if (!pattern)
        {
            return "\"{" + std::string(item) + "}\" has a pattern other than '0', '#' and one '.'";
        }
        const std::optional<Decimal> decimal = ToDecimal(value);
        out += decimal ? ApplyPattern(*decimal, *pattern) : Plain(value);
    }
    // The position moves past the item only on success; on a fault the caller stops scanning.
    at = close + 1;
    return {};
}

} // namespace

std::string CompositeFormat::Format(std::string_view format, std::span<const Argument> arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    std::string fault;
    size_t at = 0;
    while (at < format.size() && fault.empty())
    {
        const char c = format[at];
        // Doubled braces must be tested before single ones, or "{{" would start an item. "{{{0}}}"
        // with 7 yields "{", then the item's 7, then "}".
        if ((c == '{' || c == '}') && at + 1 < format.size() && format[at + 1] == c)
        {
            out += c;
            at += 2;
        }
        else if (c == '{')
        {
            ++at;
            fault = FormatItem(format, at, arguments, out);
        }
        else if (c == '}')
        {
            fault = "a \"}\" at " + std::to_string(at) + " closes nothing (write \"}}\" for a brace)";
        }
        else
        {
            out += c;
            ++at;
        }
    }
    if (!fault.empty())
    {
        Log::Format("Format \"{0}\": {1}; shown as written", format, fault);
        // Whatever was already built in `out` is dropped, so a half-filled text is never returned.
        return std::string(format);
    }
    return out;
}

} // namespace engine
