#include "game/combat/CameraFacingBillboard.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cstring>

namespace game
{

namespace
{

// Bit for bit: a rotation that compares equal but differs in the sign of a zero could still turn
// the object by a different last bit.
bool Same(const glm::quat& a, const glm::quat& b)
{
    return std::memcmp(&a, &b, sizeof(glm::quat)) == 0;
}

} // namespace

void CameraFacingBillboard::OnCreated()
{
    if (!camera)
    {
        if (engine::Camera* main = engine::Camera::Main(GetWorld()))
        {
            camera = engine::Ref<engine::Camera>(*main);
        }
    }
}

void CameraFacingBillboard::OnLateUpdate()
{
    const engine::Camera* view = camera.Get();
    if (!view)
    {
        return;
    }
    engine::Transform& transform = GetTransform();
    const glm::quat rotation = view->GetTransform().Rotation();
    const engine::Transform* parent = transform.Parent();
    const glm::quat parentRotation = parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The local rotation SetRotation leaves depends only on the camera's and the parent's turn.
    if (turned_ && Same(rotation, cameraRotation_) && Same(parentRotation, parentRotation_) &&
        Same(transform.LocalRotation(), localRotation_))
    {
        return;
    }
    transform.SetRotation(engine::Transform::LookRotation(rotation * glm::vec3(0.0f, 0.0f, 1.0f),
                                                          rotation * glm::vec3(0.0f, 1.0f, 0.0f)));
    turned_ = true;
    cameraRotation_ = rotation;
    parentRotation_ = parentRotation;
    localRotation_ = transform.LocalRotation();
}

} // namespace game
