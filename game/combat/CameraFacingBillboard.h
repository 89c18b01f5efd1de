#pragma once
// Keeps its object turned the same way as the camera, after every frame update has moved and turned
// the characters, so a label or a bar shows the same face to the player whatever its character does.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/view/Camera.h"

namespace game
{

class CameraFacingBillboard final : public engine::Component
{
  public:
    engine::Ref<engine::Camera> camera; // the main camera when left unset

    void OnCreated() override;
    void OnLateUpdate() override;
};

} // namespace game
