#pragma once
// Flat armour added to every hit the hero takes.
#include "game/growth/Ability.h"
#include "game/growth/IMortalCharacterAbility.h"

#include "engine/scene/Ref.h"

#include <cstdint>
#include <utility>

namespace game
{

class IncreaseArmorAbility final : public Ability, public IMortalCharacterAbility
{
  public:
    // Fields, set on the template.
    int32_t armor = 0;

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
