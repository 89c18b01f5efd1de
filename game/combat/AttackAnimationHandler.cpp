/*
 * Looks the controller up once at start and forwards animation events to it; an event that arrives
 * before OnStart or finds no controller is dropped.
 */
#include "game/combat/AttackAnimationHandler.h"

#include "game/combat/ControllerLookup.h"

namespace game
{

void AttackAnimationHandler::OnStart()
{
    controller = FindCharacterController(characterController);
}

void AttackAnimationHandler::ApplyDamageEvent()
{
    if (ICharacterController* target = controller.Get())
    {
        target->ApplyDamage();
    }
}

void AttackAnimationHandler::StartMovementEvent()
{
    if (ICharacterController* target = controller.Get())
    {
        target->StartMovement();
    }
}

} // namespace game
