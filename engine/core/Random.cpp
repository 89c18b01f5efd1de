/*
 * Turns raw 64-bit engine words into floats and ints, unless a scripted value is queued. Each
 * Range overload takes from its own queue first and otherwise calls Below, which alone draws words
 * from the engine and counts them. A float draw passes the step it gets from Below to FloatAtStep;
 * an int draw adds Below's result to min.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed)
{
    engine_.seed(seed);
    // The count is a position in the current sequence, so it has to restart together with the
    // engine.
    wordsDrawn_ = 0;
}

uint64_t Random::Below(uint64_t bound)
{
    assert(bound > 0 && "Random::Below needs a non-empty range");
    // Words below 2^64 mod bound would make the low results more likely; skip
    // them. At most half the words are ever skipped, usually almost none.
    const uint64_t skip = (0 - bound) % bound;
    for (;;)
    {
        uint64_t word = engine_();
        ++wordsDrawn_;
        // With bound 10, skip is 6: words 0 to 5 are dropped and the other 2^64 - 6 split evenly
        // over ten results. A power of two gives skip 0, so its first word is accepted.
        if (word >= skip)
        {
            return word % bound;
        }
    }
}

float Random::FloatAtStep(uint32_t step, float min, float max)
{
    assert(step <= kFloatSteps && "Random::FloatAtStep: step past the end");
    // The ends are returned exactly; a lerp could round past them.
    if (step == 0)
    {
        return min;
    }
    if (step == kFloatSteps)
    {
        return max;
    }
    // Worked in double because max - min can overflow a float when the bounds are huge and of
    // opposite sign.
    const double t = static_cast<double>(step) / static_cast<double>(kFloatSteps);
    const double value = static_cast<double>(min) + t * (static_cast<double>(max) - static_cast<double>(min));
    // Narrowing to float may round past an end. The bounds are sorted first because std::clamp
    // requires low <= high and max may be below min.
    return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

float Random::Range(float min, float max)
{
    assert(std::isfinite(min) && std::isfinite(max) && "Random::Range needs finite bounds");
    if (!scriptedFloats_.empty())
    {
        float value = scriptedFloats_.front();
        scriptedFloats_.pop_front();
        return value;
    }
    return FloatAtStep(static_cast<uint32_t>(Below(uint64_t{kFloatSteps} + 1)), min, max);
}

int Random::Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
    {
        return min;
    }
    if (!scriptedInts_.empty())
    {
        int value = scriptedInts_.front();
        scriptedInts_.pop_front();
        return value;
    }
    // Widened before subtracting: from INT_MIN to INT_MAX the span is 2^32 - 1, which would
    // overflow an int.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

void Random::ScriptFloats(const std::vector<float>& values)
{
    scriptedFloats_.insert(scriptedFloats_.end(), values.begin(), values.end());
}

void Random::ScriptInts(const std::vector<int>& values)
{
    scriptedInts_.insert(scriptedInts_.end(), values.begin(), values.end());
}

void Random::ClearScript()
{
    scriptedFloats_.clear();
    scriptedInts_.clear();
}

} // namespace engine
