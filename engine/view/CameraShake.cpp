/*
 * Turns the time since the last shake into a fading offset along x and z.
 */
#include "engine/view/CameraShake.h"

#include <cmath>

namespace engine
{

glm::vec3 CameraShake::Offset(double now) const
{
    const double t = now - start_;
    if (t < 0.0 || t >= kSeconds)
    {
        return glm::vec3(0.0f);
    }
    const double fade = 1.0 - t / kSeconds;
    // Halfway, at 0.125 s, fade is 0.5 and a is 0.045.
    const double a = kAmplitude * fade * fade;
    return glm::vec3(static_cast<float>(a * std::sin(t * 97.0)), 0.0f, static_cast<float>(a * std::sin(t * 71.0 + 1.3)));
}

} // namespace engine
