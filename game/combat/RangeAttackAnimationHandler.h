#pragma once
// Sits on a character's model, where the bow and spell clips raise their
// events, and passes each event to the character's controller. A shooting clip
// may carry several shoot events close together: only the first of each
// 0.3-second burst releases an arrow. Casts always go through and hold off the
// next shot just the same.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game
{

class ICharacterController;

class RangeAttackAnimationHandler final : public engine::Component
{
  public:
    static constexpr double ShootInterval = 0.3;

    // Field, set in the editor: the object carrying the controller.
    engine::Ref<engine::SceneObject> characterController;

    void OnStart() override;

    // Animation events.
    void ShootEvent();
    void CastEvent();
    void BowLoadedEvent();
    void StartMovementEvent();

  private:
    engine::Ref<ICharacterController> controller;
    // Game time of the last shot or cast passed on.
    float lastShooTime = 0.0f;
};

} // namespace game
