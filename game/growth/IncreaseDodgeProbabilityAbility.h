#pragma once
// A better chance of ignoring a hit.
#include "game/growth/Ability.h"
#include "game/growth/IMortalCharacterAbility.h"

#include "engine/scene/Ref.h"

#include <utility>

namespace game
{

class IncreaseDodgeProbabilityAbility final : public Ability, public IMortalCharacterAbility
{
  public:
    // Fields, set on the template.
    float probability = 0.0f;

    engine::Ref<::game::MortalCharacter> MortalCharacter() const override { return mortalCharacter; }
    void SetMortalCharacter(engine::Ref<::game::MortalCharacter> value) override
    {
        mortalCharacter = std::move(value);
    }

    void InitAbility() override;

  private:
    engine::Ref<::game::MortalCharacter> mortalCharacter;
};

} // namespace game
