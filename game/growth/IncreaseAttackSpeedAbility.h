#pragma once
// A faster attack; set through the controller's property so the attack clips speed up too.
#include "game/growth/Ability.h"
#include "game/growth/IPlayerControllerAbility.h"

#include "engine/scene/Ref.h"

#include <utility>

namespace game
{

class IncreaseAttackSpeedAbility final : public Ability, public IPlayerControllerAbility
{
  public:
    // Fields, set on the template.
    float speed = 0.0f;

    engine::Ref<::game::PlayerController> PlayerController() const override { return playerController; }
    void SetPlayerController(engine::Ref<::game::PlayerController> value) override
    {
        playerController = std::move(value);
    }

    void InitAbility() override;

  private:
    engine::Ref<::game::PlayerController> playerController;
};

} // namespace game
