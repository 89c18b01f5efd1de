/*
 * Adds speed to the current attack speed, so several grants sum up rather than multiply.
 */
#include "game/growth/IncreaseAttackSpeedAbility.h"

#include "game/combat/PlayerController.h"

namespace game
{

void IncreaseAttackSpeedAbility::InitAbility()
{
    ::game::PlayerController* c = playerController.Get();
    if (!c)
    {
        return;
    }
    c->SetAttackSpeed(c->AttackSpeed() + speed);
}

} // namespace game
