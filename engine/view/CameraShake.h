#pragma once
// A short shake of the camera's picture, as when the hero is hit: an offset the front end adds to
// the camera's place while it draws. The camera's transform is left alone, so nothing the
// simulation reads (the follow, the checksum) moves. The wobble is a fixed sum of sines that dies
// away, so no random number is drawn.
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine
{

class CameraShake final : public Component
{
  public:
    static constexpr double kSeconds = 0.25;
    static constexpr float kAmplitude = 0.18f; // world units at the start

    // Starts a shake at `now` (unscaled time, so a paused game still settles).
    void Shake(double now) { start_ = now; }
    // The offset at `now`: zero outside a shake, and at its end.
    glm::vec3 Offset(double now) const;

  private:
    double start_ = -1.0e9;
};

} // namespace engine
