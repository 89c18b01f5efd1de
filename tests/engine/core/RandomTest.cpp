/*
 * Checks a random generator from the outside: equal seeds must give equal draws, integer ranges
 * exclude their upper end, and float ranges include both. Uniformity is judged by counting many
 * draws from a fixed seed, so a result is repeatable. Scripted values sit in front of the engine,
 * and several tests pair a generator with an untouched twin of the same seed to prove that a call
 * left the engine where it was. The float mapping is also tested directly through its step
 * function, without drawing.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
namespace
{
// The generator is taken by reference, so these draws move the caller's generator forward. That
// lets one call record a sequence and a later call show where the engine stands.
std::vector<int> IntDraws(Random& random, int count, int min, int maxExclusive)
{
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
    {
        draws.push_back(random.Range(min, maxExclusive));
    }
    return draws;
}
} // namespace

TEST(Random, SameSeedSameDrawsAndSeedRestarts)
{
    Random a(42);
    Random b(42);
    Random other(43);
    std::vector<int> first = IntDraws(a, 50, 0, 1000);
    EXPECT_EQ(first, IntDraws(b, 50, 0, 1000));
    EXPECT_NE(first, IntDraws(other, 50, 0, 1000));

    // By now 50 values have been taken from this generator, so matching the first list again shows
    // that seeding discards the progress made, not just the old seed.
    a.Seed(42);
    EXPECT_EQ(first, IntDraws(a, 50, 0, 1000));

    a.Seed(7);
    b.Seed(7);
    for (int i = 0; i < 50; ++i)
    {
        // Exact float equality is intended: the same engine state and the same bounds must give
        // the same bits.
        ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    }
}

struct IntRangeCase
{
    const char* name;
    int min;
    int maxExclusive;
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase>
{
};

// Every value of a small range turns up about equally often, and nothing
// outside it does. A chi-square over the buckets catches modulo bias or an
// off-by-one that drops or doubles an end.
TEST_P(RandomIntRange, UniformOverHalfOpenRange)
{
    const auto [name, min, maxExclusive] = GetParam();
    // Safe in int only for narrow ranges. BottomOfInt gives 3 and TopOfInt gives 10, so the draw
    // count peaks at 200000; a range as wide as int would overflow this subtraction and has its
    // own test below.
    const int span = maxExclusive - min;
    const int draws = 20000 * span;
    Random random(1234);
    std::map<int, int> counts;
    for (int i = 0; i < draws; ++i)
    {
        int value = random.Range(min, maxExclusive);
        ASSERT_GE(value, min);
        ASSERT_LT(value, maxExclusive);
        ++counts[value];
    }
    // The bounds were asserted on each draw, so a map with as many keys as the span means that no
    // value of the range is missing. The loop below relies on this, since it visits only values
    // that turned up.
    ASSERT_EQ(counts.size(), static_cast<size_t>(span));
    // Works out at 20000 for each case, because the draw count scales with the span.
    const double expected = static_cast<double>(draws) / span;
    double chiSquare = 0;
    for (const auto& [value, count] : counts)
    {
        // A count of 20200 against 20000 adds 200 * 200 / 20000 = 2. One bucket missing half its
        // share would add 5000, far over the limit.
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    // Far above the 99.9% point for up to 9 degrees of freedom (27.9); fixed seed, so not flaky.
    EXPECT_LT(chiSquare, 40.0) << "range [" << min << ", " << maxExclusive << ")";
}

// The name field becomes the suffix of the test name, so it must be unique in the list and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{"OneValue", 0, 1}, IntRangeCase{"Coin", 0, 2},
                                           IntRangeCase{"AcrossZero", -3, 4}, IntRangeCase{"Offset", 5, 8},
                                           IntRangeCase{"TopOfInt", INT_MAX - 10, INT_MAX},
                                           IntRangeCase{"BottomOfInt", INT_MIN, INT_MIN + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Random, FullIntRangeStaysInBoundsAndReachesBothHalves)
{
    Random random(99);
    int negative = 0;
    for (int i = 0; i < 10000; ++i)
    {
        // This span is 2^32 - 1, which does not fit in an int, so a width computed in signed
        // arithmetic would fail here.
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative += value < 0 ? 1 : 0;
    }
    // About 5000 negatives are expected with a standard deviation of 50, so the margin of 500 is
    // ten deviations wide.
    EXPECT_GT(negative, 4500);
    EXPECT_LT(negative, 5500);
}

TEST(Random, EmptyIntRangeReturnsMinWithoutDrawing)
{
    Random random(5);
    Random twin(5);
    // The scripted 77 is a marker: had an empty range taken it, the count and the later draw would
    // both show it.
    random.ScriptInts({77});
    EXPECT_EQ(random.Range(3, 3), 3);
    // A reversed integer range counts as empty and gives min, unlike a reversed float range, which
    // is drawn from normally.
    EXPECT_EQ(random.Range(3, -10), 3);
    EXPECT_EQ(random.ScriptedIntsLeft(), 1u) << "an empty range must not use a scripted value";
    // Also uses up the marker, so the comparison with the twin below reads the engine and not the
    // script.
    EXPECT_EQ(random.Range(0, 100), 77);
    // Nor did it advance the engine.
    EXPECT_EQ(IntDraws(random, 20, 0, 1 << 30), IntDraws(twin, 20, 0, 1 << 30));
}

struct FloatRangeCase
{
    const char* name;
    float min;
    float max;
};

class RandomFloatRange : public ::testing::TestWithParam<FloatRangeCase>
{
};

TEST_P(RandomFloatRange, StaysWithinBothBoundsAndSpreadsEvenly)
{
    const auto [name, min, max] = GetParam();
    // The Reversed case passes min above max, so the bounds are sorted before they are compared.
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    Random random(2024);
    constexpr int kDraws = 100000;
    constexpr int kBins = 10;
    int bins[kBins] = {};
    for (int i = 0; i < kDraws; ++i)
    {
        float value = random.Range(min, max);
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
        // SinglePoint has no width; dividing by it would give no usable bin.
        if (hi > lo)
        {
            // In double: hi - lo overflows float for the widest range.
            const double where = (static_cast<double>(value) - lo) / (static_cast<double>(hi) - lo);
            // A value equal to hi gives where = 1 and index 10, one past the array, so it is
            // counted in bin 9.
            int bin = std::min(kBins - 1, static_cast<int>(where * kBins));
            ++bins[bin];
        }
    }
    if (hi > lo)
    {
        for (int count : bins)
        {
            // Each bin should hold 10000, give or take 1000, while the standard deviation is only
            // about 95.
            EXPECT_NEAR(count, kDraws / kBins, kDraws / kBins / 10) << "[" << min << ", " << max << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange,
                         ::testing::Values(FloatRangeCase{"Unit", 0.0f, 1.0f},
                                           FloatRangeCase{"AcrossZero", -2.5f, 7.25f},
                                           FloatRangeCase{"Reversed", 1.0f, -1.0f},
                                           FloatRangeCase{"SinglePoint", 3.0f, 3.0f},
                                           FloatRangeCase{"WholeFloatRange", -FLT_MAX, FLT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hitting an exact end by chance takes millions of draws, so the ends are
// checked on the mapping itself; the draw test below proves the last step is
// reachable at all.
TEST(Random, FloatStepsMapEndsExactlyAndNeverLeaveTheRange)
{
    // Pairs on which a plain min + t * (max - min) in float goes wrong. For -1e30 and 3.3 the
    // difference rounds to 1e30, so the top would come out as 0; for the widest pair the
    // difference overflows.
    const std::pair<float, float> awkward[] = {
        {0.1f, 0.7f}, {-1e30f, 3.3f}, {-FLT_MAX, FLT_MAX}, {1e-7f, 1e-6f}, {5.0f, -5.0f}};
    for (const auto& [min, max] : awkward)
    {
        EXPECT_EQ(Random::FloatAtStep(0, min, max), min);
        EXPECT_EQ(Random::FloatAtStep(Random::kFloatSteps, min, max), max);
        float previous = min;
        // Covers the last 65 steps, the top one included, where rounding could overshoot max or
        // step back.
        for (uint32_t step = Random::kFloatSteps - 64; step <= Random::kFloatSteps; ++step)
        {
            float value = Random::FloatAtStep(step, min, max);
            ASSERT_GE(value, std::min(min, max));
            ASSERT_LE(value, std::max(min, max));
            // With min above max the values descend, so only the bounds are checked for that pair.
            if (min < max)
            {
                ASSERT_GE(value, previous) << "steps must not go backwards near the top";
            }
            previous = value;
        }
    }
    EXPECT_EQ(Random::FloatAtStep(Random::kFloatSteps / 2, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(Random::FloatAtStep(1, 0.0f, 1.0f), 1.0f / static_cast<float>(Random::kFloatSteps));
}

TEST(Random, DrawsReachBothEndsOfAFloatRange)
{
    // With 2^24 + 1 equally likely steps each end turns up about once per 16.8
    // million draws; a fixed seed makes the count deterministic.
    Random random(1);
    bool sawMin = false;
    bool sawMax = false;
    // The cap of 2^27 draws is about eight times the expected wait for one end; the loop stops as
    // soon as both have been seen.
    for (long draw = 0; draw < (1L << 27) && !(sawMin && sawMax); ++draw)
    {
        float value = random.Range(0.0f, 1.0f);
        sawMin = sawMin || value == 0.0f;
        sawMax = sawMax || value == 1.0f;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(Random, ScriptedValuesComeFirstExactlyAndInOrder)
{
    Random random(11);
    Random twin(11);
    random.ScriptFloats({1.0f, 0.25f});
    random.ScriptFloats({42.0f}); // appends; out of range is returned as is
    random.ScriptInts({0, 100});

    // Integer and float draws alternate here, yet each kind gets its own values in order, so the
    // two scripts are separate queues.
    EXPECT_EQ(random.Range(0, 10), 0);
    EXPECT_EQ(random.Range(0.0f, 1.0f), 1.0f);
    EXPECT_EQ(random.Range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(random.Range(0, 10), 100);
    EXPECT_EQ(random.Range(-5.0f, 5.0f), 42.0f);
    EXPECT_EQ(random.ScriptedFloatsLeft(), 0u);
    EXPECT_EQ(random.ScriptedIntsLeft(), 0u);

    // Scripted draws left the engine where it was.
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(random.Range(0.0f, 1.0f), twin.Range(0.0f, 1.0f));
        ASSERT_EQ(random.Range(0, 1000), twin.Range(0, 1000));
    }

    random.ScriptInts({3, 4});
    random.ClearScript();
    EXPECT_EQ(random.ScriptedIntsLeft(), 0u);
    // With 3 and 4 dropped, the next draw comes from the engine, still in step with the twin.
    EXPECT_EQ(random.Range(0, 1000), twin.Range(0, 1000));
}

} // namespace engine
