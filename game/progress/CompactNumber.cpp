/*
 * Splits a count into sign and magnitude, prints the magnitude whole or divided by the largest
 * unit that fits, and puts the sign back last.
 */
#include "game/progress/CompactNumber.h"

#include <string>

namespace game
{

std::string CompactNumber(std::int64_t value, int exactDigits)
{
    const bool negative = value < 0;
    // Magnitudes as unsigned, so the most negative value has one too.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    std::uint64_t exactBelow = 1;
    // Builds 10 to the power exactDigits: 4 gives 10000, so 9999 stays exact. The cap stops the
    // multiplying at 10^18, well inside 64 bits.
    for (int i = 0; i < exactDigits && exactBelow < 10'000'000'000'000'000'000u / 10u; ++i)
    {
        exactBelow *= 10;
    }
    std::string text;
    if (magnitude < exactBelow)
    {
        text = std::to_string(magnitude);
    }
    else
    {
        struct Unit
        {
            std::uint64_t size;
            const char* suffix;
        };
        // Largest first, as the loop below takes the first unit that fits.
        constexpr Unit units[] = {{1'000'000'000, "B"}, {1'000'000, "M"}, {1'000, "K"}};
        Unit unit = units[2];
        for (const Unit& u : units)
        {
            if (magnitude >= u.size)
            {
                unit = u;
                break;
            }
        }
        const std::uint64_t whole = magnitude / unit.size;
        text = std::to_string(whole);
        if (whole < 10)
        {
            // Integer division cuts the tenth: 1250000 / 100000 is 12, and 12 % 10 leaves 2,
            // giving "1.2M".
            text += "." + std::to_string(magnitude / (unit.size / 10) % 10);
        }
        text += unit.suffix;
    }
    return negative ? "-" + text : text;
}

} // namespace game
