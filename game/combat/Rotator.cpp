/*
 * Turns the object each frame by speed times the frame time: 90 degrees per second over 0.02
 * seconds gives 1.8 degrees.
 */
#include "game/combat/Rotator.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>

namespace game
{

void Rotator::OnUpdate()
{
    engine::Transform& transform = GetTransform();
    const float degrees = speed * GetWorld().Time().DeltaTime();
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
    // The turn multiplies from the left, so a tilted object still spins about the world's up axis.
    transform.SetRotation(turn * transform.Rotation());
}

} // namespace game
