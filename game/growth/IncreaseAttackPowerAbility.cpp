/*
 * Adds this ability's AttackPower to the controller's; without a controller the grant changes
 * nothing.
 */
#include "game/growth/IncreaseAttackPowerAbility.h"

#include "game/combat/PlayerController.h"

namespace game
{

void IncreaseAttackPowerAbility::InitAbility()
{
    ::game::PlayerController* c = playerController.Get();
    if (!c)
    {
        return;
    }
    c->AttackPower += AttackPower;
}

} // namespace game
