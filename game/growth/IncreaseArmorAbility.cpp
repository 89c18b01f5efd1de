/*
 * Raises the hero's Armor by this ability's amount, so repeated grants stack.
 */
#include "game/growth/IncreaseArmorAbility.h"

#include "game/combat/MortalCharacter.h"

namespace game
{

void IncreaseArmorAbility::InitAbility()
{
    ::game::MortalCharacter* c = mortalCharacter.Get();
    if (!c)
    {
        return;
    }
    c->Armor += armor;
}

} // namespace game
