/*
 * Takes a badge out of play in stages: it is marked, hidden and made untouchable, then counted by
 * the match, and destroyed only after its effect has finished.
 */
#include "game/match/StarBadge.h"

#include "game/growth/PickupParts.h"

#include "game/match/StarBadgeGameMechanic.h"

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

void StarBadge::OnStart()
{
    FindPickupParts(Object(), meshRenderer, collider);
}

engine::Task<void> StarBadge::ReceiveItem()
{
    if (collected_)
    {
        co_return;
    }
    // Set before the routine first waits, so a second call made during the effect returns at once.
    collected_ = true;
    if (engine::MeshRenderer* renderer = meshRenderer.Get())
    {
        renderer->SetEnabled(false);
    }
    // Switches off every collider on the object, not just the one OnStart found.
    for (engine::Collider* body : Object().GetComponents<engine::Collider>())
    {
        body->SetEnabled(false);
    }
    if (StarBadgeGameMechanic* match = GetWorld().FindFirst<StarBadgeGameMechanic>())
    {
        match->CollectedBadges.Set(match->CollectedBadges.Value() + 1);
    }
    else
    {
        engine::Log::Format(
            "StarBadge on \"{0}\": no StarBadgeGameMechanic in the scene; the badge is not counted",
            Object().Path());
    }
    if (engine::ParticleEffect* effect = particles.Get())
    {
        auto finished = engine::PlayToTheEnd(GetWorld().Routines(), *effect);
        co_await finished;
    }
    // Without an effect there is no wait, and the badge is destroyed in the same run.
    GetWorld().Destroy(Object());
}

} // namespace game
