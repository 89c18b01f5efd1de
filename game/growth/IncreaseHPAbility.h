#pragma once
// More maximum health, and as much health with it (a dead hero's health stays where it is).
#include "game/growth/Ability.h"
#include "game/growth/IMortalCharacterAbility.h"

#include "engine/scene/Ref.h"

#include <cstdint>
#include <utility>

namespace game
{

class IncreaseHPAbility final : public Ability, public IMortalCharacterAbility
{
  public:
    // Fields, set on the template.
    int32_t HP = 0;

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
