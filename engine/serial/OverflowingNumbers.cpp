#include "engine/serial/OverflowingNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine
{

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of a JSON number token starting at `begin` (a '-' or a digit), or `begin` when the bytes
// there are not one. Only the grammar's shape matters: the parser judges the rest of the text.
std::size_t NumberEnd(std::string_view text, std::size_t begin)
{
    std::size_t pos = begin;
    if (pos < text.size() && text[pos] == '-')
    {
        ++pos;
    }
    if (pos >= text.size() || !IsDigit(text[pos]))
    {
        return begin;
    }
    // A leading zero stands alone ("01" is two tokens, and invalid), so no rewrite can make it valid.
    if (text[pos++] != '0')
    {
        while (pos < text.size() && IsDigit(text[pos]))
        {
            ++pos;
        }
    }
    if (pos < text.size() && text[pos] == '.')
    {
        const std::size_t fraction = ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
        {
            ++pos;
        }
        if (pos == fraction)
        {
            return begin;
        }
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
        {
            ++exponent;
        }
        const std::size_t exponentDigits = exponent;
        while (exponent < text.size() && IsDigit(text[exponent]))
        {
            ++exponent;
        }
        if (exponent == exponentDigits)
        {
            return begin;
        }
        pos = exponent;
    }
    return pos;
}

// Whether a well-formed number token is too large in magnitude for a double. from_chars says "out of
// range" for overflow and underflow alike; the decimal order of the first significant digit tells them
// apart (underflow needs a negative order, overflow one above 300).
bool Overflows(std::string_view token)
{
    double value = 0.0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc::result_out_of_range)
    {
        return false;
    }
    std::size_t pos = token.front() == '-' ? 1 : 0;
    long long order = -1;
    bool seenSignificant = false;
    long long integerDigits = 0;
    for (; pos < token.size() && IsDigit(token[pos]); ++pos)
    {
        if (seenSignificant || token[pos] != '0')
        {
            seenSignificant = true;
            ++integerDigits;
        }
    }
    if (seenSignificant)
    {
        order = integerDigits - 1;
    }
    if (pos < token.size() && token[pos] == '.')
    {
        long long place = 0;
        for (++pos; pos < token.size() && IsDigit(token[pos]); ++pos)
        {
            --place;
            if (!seenSignificant && token[pos] != '0')
            {
                seenSignificant = true;
                order = place;
            }
        }
    }
    if (!seenSignificant)
    {
        return false;
    }
    long long exponent = 0;
    if (pos < token.size())
    {
        ++pos; // 'e' or 'E'
        const bool negative = token[pos] == '-';
        if (token[pos] == '+' || token[pos] == '-')
        {
            ++pos;
        }
        // Saturate: a thousand-digit exponent is as out of range as a four-digit one.
        for (; pos < token.size(); ++pos)
        {
            exponent = std::min<long long>(exponent * 10 + (token[pos] - '0'), 1'000'000'000);
        }
        exponent = negative ? -exponent : exponent;
    }
    return order + exponent > 0;
}

} // namespace

std::optional<std::string> SaturateOverflowingNumbers(std::string_view text)
{
    std::optional<std::string> rewritten;
    std::size_t copied = 0; // how much of `text` is already in `rewritten`
    bool inString = false;
    for (std::size_t pos = 0; pos < text.size();)
    {
        const char c = text[pos];
        if (inString)
        {
            if (c == '\\')
            {
                pos += 2;
                continue;
            }
            inString = c != '"';
            ++pos;
            continue;
        }
        if (c == '"')
        {
            inString = true;
            ++pos;
            continue;
        }
        if (c != '-' && !IsDigit(c))
        {
            ++pos;
            continue;
        }
        const std::size_t end = NumberEnd(text, pos);
        if (end == pos)
        {
            ++pos;
            continue;
        }
        const std::string_view token = text.substr(pos, end - pos);
        if (Overflows(token))
        {
            if (!rewritten)
            {
                rewritten.emplace();
                rewritten->reserve(text.size());
            }
            rewritten->append(text.substr(copied, pos - copied));
            if (token.front() == '-')
            {
                rewritten->push_back('-');
            }
            rewritten->append(kSaturatedNumberText);
            copied = end;
        }
        pos = end;
    }
    if (rewritten)
    {
        rewritten->append(text.substr(copied));
    }
    return rewritten;
}

bool IsSaturatedNumber(double value)
{
    return std::abs(value) == std::numeric_limits<double>::max();
}

} // namespace engine
