/*
 * Places a camera at its target's position plus an offset, at once on start or on request, then
 * gliding on each late update.
 */
#include "engine/view/FollowCamera.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine
{

void FollowCamera::OnStart()
{
    SnapToTarget();
}

void FollowCamera::Aim()
{
    GetTransform().SetRotation(Transform::LookRotation(-offset));
}

void FollowCamera::SnapToTarget()
{
    Aim();
    if (Transform* followed = target.Get())
    {
        GetTransform().SetPosition(followed->Position() + offset);
    }
}

void FollowCamera::OnLateUpdate()
{
    // Runs before the target check, so a changed offset still turns a camera that has no target.
    Aim();
    Transform* followed = target.Get();
    if (!followed)
    {
        return;
    }
    const glm::vec3 wanted = followed->Position() + offset;
    // Also keeps the division below from dividing by zero.
    if (smoothing <= 0.0f)
    {
        GetTransform().SetPosition(wanted);
        return;
    }
    // With smoothing 0.15, a frame of 0.15 s covers about 63% of the gap; a frame of 0 s covers
    // none.
    const float share = 1.0f - std::exp(-GetWorld().Time().DeltaTime() / smoothing);
    GetTransform().SetPosition(glm::mix(GetTransform().Position(), wanted, share));
}

} // namespace engine
