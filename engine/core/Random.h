#pragma once
// The game's one source of random draws.
//
// Reproducible from a seed on every platform: std::mt19937_64's output is fixed
// by the standard, but the std distributions are not, so the mapping from raw
// 64-bit words to ranges is our own:
// - float Range(min, max): one of 2^24 + 1 evenly spaced values from min to
//   max, both included (step k of kFloatSteps, see FloatAtStep);
// - int Range(min, maxExclusive): unbiased by rejection, from min (included)
//   to maxExclusive (excluded).
//
// Tests script exact results: ScriptFloats / ScriptInts queue values that the
// next float / int draws return in order, before the engine is used again. A
// scripted value is returned as is, even outside the range asked for: tests
// want exact values (a "draw of exactly 1"), not a clamped one. Scripted draws
// do not advance the engine.
//
// Not thread-safe: main thread only.
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace engine
{

class Random
{
  public:
    static constexpr uint64_t kDefaultSeed = 0x5bd1e995'9e3779b9ull;
    static constexpr uint32_t kFloatSteps = 1u << 24;

    explicit Random(uint64_t seed = kDefaultSeed);

    // Restarts the engine from `seed`. Scripted values stay queued.
    void Seed(uint64_t seed);

    // Uniform over [min, max], both bounds included. With max < min the result
    // still lies between the two, both included. Bounds must be finite.
    float Range(float min, float max);

    // Uniform over [min, maxExclusive). An empty range (maxExclusive <= min)
    // returns min; that is not a draw, so it uses no scripted value and does
    // not advance the engine.
    int Range(int min, int maxExclusive);

    // Appends to the queues of scripted results.
    void ScriptFloats(const std::vector<float>& values);
    void ScriptInts(const std::vector<int>& values);
    void ClearScript();
    size_t ScriptedFloatsLeft() const { return scriptedFloats_.size(); }
    size_t ScriptedIntsLeft() const { return scriptedInts_.size(); }

    // Raw words taken from the engine since the last seeding: with the seed, where the sequence is.
    uint64_t WordsDrawn() const { return wordsDrawn_; }

    // The float mapping: step 0 is exactly min, step kFloatSteps exactly max.
    static float FloatAtStep(uint32_t step, float min, float max);

  private:
    // Uniform over [0, bound), bound > 0.
    uint64_t Below(uint64_t bound);

    std::mt19937_64 engine_;
    uint64_t wordsDrawn_ = 0;
    std::deque<float> scriptedFloats_;
    std::deque<int> scriptedInts_;
};

} // namespace engine
