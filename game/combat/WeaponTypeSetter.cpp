/*
 * Copies the configured weapon type, as its number, into the animator at start.
 */
#include "game/combat/WeaponTypeSetter.h"

#include "engine/animation/Animator.h"

namespace game
{

void WeaponTypeSetter::OnStart()
{
    if (engine::Animator* target = animator.Get())
    {
        target->SetInt("WeaponType_int", static_cast<int>(weaponType));
    }
}

} // namespace game
