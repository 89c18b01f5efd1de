#pragma once
// Sits on a character's model, where the melee clips raise their events, and
// passes each event to the character's controller on another object.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game
{

class ICharacterController;

class AttackAnimationHandler final : public engine::Component
{
  public:
    // Field, set in the editor: the object carrying the controller.
    engine::Ref<engine::SceneObject> characterController;

    void OnStart() override;

    // Animation events.
    void ApplyDamageEvent();
    void StartMovementEvent();

  private:
    engine::Ref<ICharacterController> controller;
};

} // namespace game
