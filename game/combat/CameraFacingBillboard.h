#pragma once
// Keeps its object turned the same way as the camera, after every frame update has moved and turned
// the characters, so a label or a bar shows the same face to the player whatever its character does.
// Most frames neither the camera nor the character turns: then the turn it would set is the one it
// set last time, bit for bit, so it leaves the object alone (and the world matrices below it known).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/view/Camera.h"

#include <glm/gtc/quaternion.hpp>

namespace game
{

class CameraFacingBillboard final : public engine::Component
{
  public:
    engine::Ref<engine::Camera> camera; // the main camera when left unset

    void OnCreated() override;
    void OnLateUpdate() override;

  private:
    // What the last turn was worked out from, and the local rotation it left.
    bool turned_ = false;
    glm::quat cameraRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat parentRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace game
