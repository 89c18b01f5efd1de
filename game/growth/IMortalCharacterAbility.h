#pragma once
// An ability that works on the hero's health, armour and dodge; the granting code hands it over before
// InitAbility.
#include "engine/scene/Ref.h"

namespace game
{

class MortalCharacter;

class IMortalCharacterAbility
{
  public:
    virtual ~IMortalCharacterAbility() = default;

    virtual engine::Ref<::game::MortalCharacter> MortalCharacter() const = 0;
    virtual void SetMortalCharacter(engine::Ref<::game::MortalCharacter> value) = 0;
};

} // namespace game
