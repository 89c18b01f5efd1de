#pragma once
// Small arithmetic the game repeats: counts that must not wrap, and directions from offsets that may
// be zero.
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine
{

// The nearest int32_t: a sum of counts or hit points that overflows stops at the edge instead of
// wrapping to the other sign.
inline int32_t SaturateToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The unit vector along v, or zero for a vector too short to have a direction.
inline glm::vec3 NormalizedOrZero(glm::vec3 v)
{
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

} // namespace engine
