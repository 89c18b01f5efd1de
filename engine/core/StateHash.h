#pragma once
// A running 64-bit digest of game state, for telling two runs apart frame by frame (recordings and
// their replays). Not cryptographic and not meant to be: it must be cheap enough to take every frame
// and change whenever any word fed to it changes. Floats are fed by their bits, so -0 and +0 differ
// and a value that merely prints the same does not pass for equal.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <bit>
#include <cstdint>

namespace engine
{

class StateHash
{
  public:
    void Add(uint64_t word)
    {
        // One multiply-rotate round per word (after the 64-bit mixers of splitmix and murmur):
        // order matters, so swapped values change the digest.
        value_ = (value_ ^ (word * 0x9E3779B97F4A7C15ull));
        value_ = ((value_ << 29) | (value_ >> 35)) * 0xBF58476D1CE4E5B9ull;
    }
    void Add(int64_t word) { Add(static_cast<uint64_t>(word)); }
    void Add(int32_t word) { Add(static_cast<uint64_t>(static_cast<int64_t>(word))); }
    void Add(bool flag) { Add(static_cast<uint64_t>(flag ? 1 : 0)); }
    void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
    void Add(double value) { Add(std::bit_cast<uint64_t>(value)); }
    // Two floats to a word: a vector costs half the rounds.
    void Add(glm::vec2 v) { Add(Pair(v.x, v.y)); }
    void Add(glm::vec3 v)
    {
        Add(Pair(v.x, v.y));
        Add(v.z);
    }
    void Add(glm::quat q)
    {
        Add(Pair(q.w, q.x));
        Add(Pair(q.y, q.z));
    }

    // The digest so far, with a final avalanche so nearby states give far-apart numbers.
    uint64_t Value() const
    {
        uint64_t z = value_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

  private:
    static uint64_t Pair(float a, float b)
    {
        return (static_cast<uint64_t>(std::bit_cast<uint32_t>(a)) << 32) | std::bit_cast<uint32_t>(b);
    }

    uint64_t value_ = 0x243F6A8885A308D3ull;
};

} // namespace engine
