/*
 * Carries out the end of an orb's life: the first pick-up switches off its mesh and collider,
 * waits for the effect if there is one, then destroys the object.
 */
#include "game/growth/Experience.h"

#include "game/growth/PickupParts.h"

#include "engine/core/Log.h"
#include "engine/effects/EffectWait.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"

namespace game
{

void Experience::OnStart()
{
    FindPickupParts(Object(), meshRenderer, collider);
}

engine::Task<void> Experience::ReceiveExperience()
{
    if (collected_)
    {
        co_return;
    }
    // Set before the first wait, so a second call made while the effect is still playing returns
    // at the check above.
    collected_ = true;
    engine::MeshRenderer* renderer = meshRenderer.Get();
    engine::Collider* body = collider.Get();
    // Whatever is there goes off even when the other part is missing: a collider left on would be picked up
    // again.
    if (renderer)
    {
        renderer->SetEnabled(false);
    }
    if (body)
    {
        body->SetEnabled(false);
    }
    if (!renderer || !body)
    {
        engine::Log::Format(
            "Experience on \"{0}\": the orb has no {1} on its own object; its pick-up stops here",
            Object().Path(), !renderer ? "mesh renderer" : "collider");
        co_return;
    }
    if (engine::ParticleEffect* effect = particles.Get())
    {
        auto finished = engine::PlayToTheEnd(GetWorld().Routines(), *effect);
        co_await finished;
    }
    // Without an effect nothing is awaited, so the orb is destroyed in the same run that hid it.
    GetWorld().Destroy(Object());
}

} // namespace game
