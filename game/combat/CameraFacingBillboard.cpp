#include "game/combat/CameraFacingBillboard.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game
{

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
    const glm::quat rotation = view->GetTransform().Rotation();
    GetTransform().SetRotation(engine::Transform::LookRotation(rotation * glm::vec3(0.0f, 0.0f, 1.0f),
                                                               rotation * glm::vec3(0.0f, 1.0f, 0.0f)));
}

} // namespace game
