/*
 * Runs a healing item's pick-up as one routine, from hiding it to destroying it, using the
 * renderer and collider that OnStart looked up.
 */
#include "game/match/HealingItem.h"

#include "game/growth/PickupParts.h"

#include "engine/effects/EffectWait.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"

namespace game
{

void HealingItem::OnStart()
{
    FindPickupParts(Object(), meshRenderer, collider);
}

engine::Task<void> HealingItem::ReceiveHealing()
{
    if (collected_)
    {
        co_return;
    }
    // Set before the wait below, so a second call made while the effect plays ends at once.
    collected_ = true;
    if (engine::MeshRenderer* renderer = meshRenderer.Get())
    {
        renderer->SetEnabled(false);
    }
    if (engine::Collider* body = collider.Get())
    {
        body->SetEnabled(false);
    }
    if (engine::ParticleEffect* effect = particles.Get())
    {
        auto finished = engine::PlayToTheEnd(GetWorld().Routines(), *effect);
        co_await finished;
    }
    // Without an effect there is no wait, and the routine comes straight here.
    GetWorld().Destroy(Object());
}

} // namespace game
