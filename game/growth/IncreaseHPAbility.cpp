#include "game/growth/IncreaseHPAbility.h"

#include "game/combat/MortalCharacter.h"

namespace game
{

void IncreaseHPAbility::InitAbility()
{
    ::game::MortalCharacter* c = mortalCharacter.Get();
    if (!c)
    {
        return;
    }
    c->MaximumHP.Set(c->MaximumHP.Value() + HP);
    // Health lifted above 0 would bring a dead hero back, hidden and without its body collider.
    if (!c->IsDead.Value())
    {
        c->Health.Set(c->Health.Value() + HP);
    }
}

} // namespace game
