#pragma once
// A new critical chance and multiplier. Unlike every other kind it replaces both values, so the
// last one granted is what counts.
#include "game/growth/Ability.h"
#include "game/growth/IPlayerControllerAbility.h"

#include "engine/scene/Ref.h"

#include <utility>

namespace game
{

class IncreaseCriticalStrikeAbility final : public Ability, public IPlayerControllerAbility
{
  public:
    // Fields, set on the template.
    float probability = 0.0f;
    float multiplier = 0.0f;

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
