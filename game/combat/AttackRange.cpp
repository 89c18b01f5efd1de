#include "game/combat/AttackRange.h"

#include "game/combat/ICharacterController.h"
#include "game/combat/Target.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace game
{

namespace
{
constexpr double kSettleSeconds = 0.5;
}

void AttackRange::OnStart()
{
    engine::SphereCollider* sphere = Object().GetComponent<engine::SphereCollider>();
    if (!sphere)
    {
        engine::Log::Write(Object().Path() + ": AttackRange needs a SphereCollider on its object");
    }
    Radius.Set(sphere ? sphere->radius : 0.0f);
    Own(Radius.Subscribe(
        [this](float radius)
        {
            auto* own = Object().GetComponent<engine::SphereCollider>();
            if (!own)
            {
                return;
            }
            own->radius = radius;
            if (CircleRender* ring = circleRender.Get())
            {
                ring->radius = own->radius;
            }
        }));
    if (MortalCharacter* owner = mortalCharacter.Get())
    {
        Own(owner->IsDead.Subscribe(
            [this](bool dead)
            {
                if (!dead)
                {
                    return;
                }
                targets = 0;
                CanAttack.Set(false);
                if (ICharacterController* controller = Controller())
                {
                    controller->StopAttack();
                }
            }));
    }
}

void AttackRange::OnTriggerEnter(engine::Collider& other)
{
    if (OwnerDead())
    {
        return;
    }
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    ++targets;
    if (ICharacterController* controller = Controller())
    {
        controller->StartAttack(*target);
    }
    CanAttack.Set(true);
    CanMove.Set(false);
}

void AttackRange::OnTriggerExit(engine::Collider& other)
{
    if (OwnerDead())
    {
        return;
    }
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    if (ICharacterController* controller = Controller())
    {
        controller->StopAttack(*target);
    }
    --targets;
    if (targets <= 0)
    {
        CanAttack.Set(false);
        StartRoutine(EnableMoving());
    }
}

void AttackRange::ApplyDamage()
{
    if (OwnerDead())
    {
        return;
    }
    if (ICharacterController* controller = Controller())
    {
        controller->ApplyDamage();
    }
}

engine::Task<void> AttackRange::EnableMoving()
{
    // Ends with this range (and so with its scene): a settle must never write to a destroyed range.
    auto wait = engine::Delay(GetWorld().Routines(), kSettleSeconds, DestroyToken());
    co_await wait;
    // A target that came in meanwhile keeps the character still.
    if (!CanAttack.Value())
    {
        CanMove.Set(true);
    }
}

ICharacterController* AttackRange::Controller()
{
    engine::SceneObject* owner = characterController.Get();
    ICharacterController* controller = owner ? owner->GetComponent<ICharacterController>() : nullptr;
    if (!controller && !reportedMissingController_)
    {
        reportedMissingController_ = true;
        engine::Log::Write(Object().Path() +
                           ": AttackRange finds no character controller on its characterController");
    }
    return controller;
}

bool AttackRange::OwnerDead() const
{
    const MortalCharacter* owner = mortalCharacter.Get();
    return owner && owner->IsDead.Value();
}

} // namespace game
