/*
 * Assigns rather than adds, so a probability of 0.2 granted after 0.3 leaves the hero at 0.2.
 */
#include "game/growth/IncreaseCriticalStrikeAbility.h"

#include "game/combat/PlayerController.h"

namespace game
{

void IncreaseCriticalStrikeAbility::InitAbility()
{
    ::game::PlayerController* c = playerController.Get();
    if (!c)
    {
        return;
    }
    c->CriticalProbability = probability;
    c->CriticalMultiplayer = multiplier;
}

} // namespace game
