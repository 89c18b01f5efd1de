/*
 * Adds lifeSteal to the controller's LifeSteal, so grants stack; an empty reference is skipped.
 */
#include "game/growth/IncreaseLifeStealAbility.h"

#include "game/combat/PlayerController.h"

namespace game
{

void IncreaseLifeStealAbility::InitAbility()
{
    ::game::PlayerController* c = playerController.Get();
    if (!c)
    {
        return;
    }
    c->LifeSteal += lifeSteal;
}

} // namespace game
