/*
 * Checks a number shortener: exact while the value has at most the given number of digits,
 * otherwise cut to K, M or B.
 */
#include "game/progress/CompactNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace game::test
{
namespace
{

TEST(CompactNumberTest, ExactWhileItFitsThenCutToAUnitNeverRoundedUp)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case
    {
        std::int64_t value;
        int exactDigits;
        const char* shown;
    };
    // A whole part of one digit keeps one decimal, a longer one none: 1'250'000 gives 1.2M and
    // 12'345'678 gives 12M. Negative values are cut towards zero, so -2147483648 shows -2.1B.
    const Case cases[] = {
        {0, 7, "0"},
        {-42, 7, "-42"},
        {9'999'999, 7, "9999999"},
        {10'000'000, 7, "10M"},
        {12'345'678, 7, "12M"},
        {999'999'999, 7, "999M"},
        {1'000'000'000, 7, "1.0B"},
        {1'999'999'999, 7, "1.9B"}, // cut: never more than there is
        {kMax, 7, "2.1B"},
        {kMin, 7, "-2.1B"},
        {9'999, 4, "9999"},
        {10'000, 4, "10K"},
        {100'000, 4, "100K"},
        {1'250'000, 4, "1.2M"},
        {kMax, 4, "2.1B"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CompactNumber(c.value, c.exactDigits), c.shown) << c.value << " with " << c.exactDigits;
    }
}

} // namespace
} // namespace game::test
