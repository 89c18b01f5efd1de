/*
 * Writes the current Radius plus rangeChange through Set, so 5 with a rangeChange of 1.5 becomes
 * 6.5.
 */
#include "game/growth/IncreaseAttackRangeAbility.h"

#include "game/combat/AttackRange.h"

namespace game
{

void IncreaseAttackRangeAbility::InitAbility()
{
    ::game::AttackRange* c = attackRange.Get();
    if (!c)
    {
        return;
    }
    c->Radius.Set(c->Radius.Value() + rangeChange);
}

} // namespace game
