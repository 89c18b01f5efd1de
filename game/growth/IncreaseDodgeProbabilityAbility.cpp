/*
 * Adds probability to the hero's DodgeProbability, so grants of 0.1 and 0.2 raise it by 0.3
 * together.
 */
#include "game/growth/IncreaseDodgeProbabilityAbility.h"

#include "game/combat/MortalCharacter.h"

namespace game
{

void IncreaseDodgeProbabilityAbility::InitAbility()
{
    ::game::MortalCharacter* c = mortalCharacter.Get();
    if (!c)
    {
        return;
    }
    c->DodgeProbability += probability;
}

} // namespace game
