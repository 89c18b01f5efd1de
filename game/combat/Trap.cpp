/*
 * Turns one accepted touch into hits: OnTriggerEnter gathers the targets and starts an ApplyDamage
 * routine for each, which strikes, hides the body, waits for the burst and asks for removal. The
 * routines share `active`, which the first hit clears so that later touches are ignored. The two
 * private flags let Remove be called while the starting loop is still running.
 */
#include "game/combat/Trap.h"

#include "game/combat/Target.h"
#include "game/combat/TargetContainingRange.h"

#include "engine/effects/EffectWait.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"

namespace game
{

void Trap::OnCreated()
{
    active = true;
}

void Trap::OnTriggerEnter(engine::Collider& other)
{
    if (!active)
    {
        return;
    }
    Target* toucher = Target::Accepted(other, TargetTypes);
    if (!toucher || toucher->IsDead())
    {
        return;
    }
    std::vector<engine::Ref<Target>> struck;
    if (TargetContainingRange* zone = damageCollider.Get())
    {
        struck = zone->LiveTargets();
    }
    else
    {
        struck.emplace_back(*toucher);
    }
    // Every hit of one touch lands, even when the first one already removes a trap without a burst.
    startingHits_ = true;
    for (const engine::Ref<Target>& target : struck)
    {
        // Checked again for each target, because an earlier hit of this loop, or a listener to it,
        // may have killed or removed this one.
        if (Target::IsLive(target))
        {
            StartRoutine(ApplyDamage(target));
        }
    }
    startingHits_ = false;
    // Carries out the removal that Remove put off during the loop.
    if (removeWhenStarted_)
    {
        removeWhenStarted_ = false;
        GetWorld().Destroy(Object());
    }
}

engine::Task<void> Trap::ApplyDamage(engine::Ref<Target> target)
{
    active = false;
    if (Target* struck = target.Get())
    {
        Strike(*struck);
    }
    // A listener may have removed the trap with the hit.
    if (IsDestroyed())
    {
        co_return;
    }
    HideBody();
    co_await PlayBurst();
    Remove();
}

void Trap::Remove()
{
    // Several hits of one touch can each get here, so a trap that is already gone is left alone.
    if (IsDestroyed())
    {
        return;
    }
    if (startingHits_)
    {
        removeWhenStarted_ = true;
        return;
    }
    GetWorld().Destroy(Object());
}

void Trap::Strike(Target& target)
{
    // Copied first, so the report carries the amount dealt even if `hpDamage` changes while the
    // hit is handled.
    const int32_t damage = hpDamage;
    engine::Ref<Target> handle(target);
    target.ApplyDamage(damage);
    attackTarget.Publish(damage, handle);
}

void Trap::HideBody()
{
    if (engine::MeshRenderer* body = meshRenderer.Get())
    {
        body->SetEnabled(false);
    }
    if (engine::ParticleEffect* standing = effectParticleSystem.Get())
    {
        standing->Object().SetActive(false);
    }
}

engine::Task<void> Trap::PlayBurst()
{
    engine::ParticleEffect* burst = particleSystem.Get();
    if (!burst)
    {
        co_return;
    }
    auto finished = engine::PlayToTheEnd(GetWorld().Routines(), *burst);
    co_await finished;
}

} // namespace game
