/*
 * Adds speed to the controller's Speed as a flat amount, so the order of grants hardly matters.
 */
#include "game/growth/IncreaseMovementSpeedAbility.h"

#include "game/combat/PlayerController.h"

namespace game
{

void IncreaseMovementSpeedAbility::InitAbility()
{
    ::game::PlayerController* c = playerController.Get();
    if (!c)
    {
        return;
    }
    c->Speed += speed;
}

} // namespace game
