/*
 * Adds bonus to the controller's ExperienceBonus, so two grants of 10 raise it by 20.
 */
#include "game/growth/IncreaseExperienceBonusAbility.h"

#include "game/combat/PlayerController.h"

namespace game
{

void IncreaseExperienceBonusAbility::InitAbility()
{
    ::game::PlayerController* c = playerController.Get();
    if (!c)
    {
        return;
    }
    c->ExperienceBonus += bonus;
}

} // namespace game
