#include "game/combat/RangeAttackAnimationHandler.h"

#include "game/combat/ControllerLookup.h"

#include "engine/scene/World.h"

namespace game
{

namespace
{
// The last shot's time is kept as a float; two events exactly one interval
// apart must not be told apart by its rounding.
constexpr double kTimeSlack = 1e-4;
} // namespace

void RangeAttackAnimationHandler::OnStart()
{
    controller = FindCharacterController(characterController);
}

void RangeAttackAnimationHandler::ShootEvent()
{
    const double now = GetWorld().Time().Now();
    if (now - lastShooTime < ShootInterval - kTimeSlack)
    {
        return;
    }
    lastShooTime = static_cast<float>(now);
    if (ICharacterController* target = controller.Get())
    {
        target->Shoot();
    }
}

void RangeAttackAnimationHandler::CastEvent()
{
    lastShooTime = static_cast<float>(GetWorld().Time().Now());
    if (ICharacterController* target = controller.Get())
    {
        target->Shoot();
    }
}

void RangeAttackAnimationHandler::BowLoadedEvent()
{
    if (ICharacterController* target = controller.Get())
    {
        target->Loaded();
    }
}

void RangeAttackAnimationHandler::StartMovementEvent()
{
    if (ICharacterController* target = controller.Get())
    {
        target->StartMovement();
    }
}

} // namespace game
