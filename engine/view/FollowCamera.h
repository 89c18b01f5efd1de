#pragma once
// Keeps a target in view from a fixed angle: the camera sits at the target's
// position plus `offset` and looks back along the offset at the target. It
// follows in OnLateUpdate, after everything (tweens included) has moved for
// the frame, gliding with an exponential lag of `smoothing` seconds: each
// frame it covers 1 - exp(-dt / smoothing) of the remaining distance, which
// is the same motion whatever the frame rate. A smoothing of 0 sticks to the
// target. Without a target (or once it is destroyed) the camera stays put.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

namespace engine
{

class Transform;

class FollowCamera : public Component
{
  public:
    Ref<Transform> target;
    glm::vec3 offset{0.0f, 14.0f, -10.0f};
    float smoothing = 0.15f;

    void OnStart() override;
    void OnLateUpdate() override;

    // Jumps to the follow position at once (after a spawn or a scene change).
    void SnapToTarget();

  private:
    void Aim();
};

} // namespace engine
