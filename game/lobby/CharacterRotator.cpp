#include "game/lobby/CharacterRotator.h"

#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game
{

void CharacterRotator::OnPointerDown(const engine::PointerEvent& event)
{
    dragStartPosition = event.position;
}

void CharacterRotator::OnDrag(const engine::PointerEvent& event)
{
    if (engine::SceneObject* turned = character.Get())
    {
        engine::Transform& transform = turned->GetTransform();
        const float degrees = (dragStartPosition.x - event.position.x) * speed;
        // About its own up axis: a turn applied on the local side of the rotation.
        transform.SetLocalRotation(transform.LocalRotation() *
                                   glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    dragStartPosition = event.position;
}

void CharacterRotator::OnPointerUp(const engine::PointerEvent& /*event*/) {}

} // namespace game
