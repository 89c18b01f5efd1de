#pragma once
// More experience from every kill and every orb.
#include "game/growth/Ability.h"
#include "game/growth/IPlayerControllerAbility.h"

#include "engine/scene/Ref.h"

#include <cstdint>
#include <utility>

namespace game
{

class IncreaseExperienceBonusAbility final : public Ability, public IPlayerControllerAbility
{
  public:
    // Fields, set on the template.
    int32_t bonus = 0;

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
