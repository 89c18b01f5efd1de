#include "game/match/GameKey.h"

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

void GameKey::OnStart()
{
    FindPickupParts(Object(), meshRenderer, collider);
}

engine::Task<void> GameKey::ReceiveKey()
{
    if (collected_)
    {
        co_return;
    }
    collected_ = true;
    if (engine::MeshRenderer* renderer = meshRenderer.Get())
    {
        renderer->SetEnabled(false);
    }
    // Every collider of the key goes off, not only the one it was found by: a key built with two
    // must not be touched again either.
    for (engine::Collider* body : Object().GetComponents<engine::Collider>())
    {
        body->SetEnabled(false);
    }
    if (!meshRenderer || !collider)
    {
        engine::Log::Format("GameKey on \"{0}\": the key has no {1} on its own object", Object().Path(),
                            !meshRenderer ? "mesh renderer" : "collider");
    }
    if (engine::ParticleEffect* effect = particles.Get())
    {
        auto finished = engine::PlayToTheEnd(GetWorld().Routines(), *effect);
        co_await finished;
    }
    GetWorld().Destroy(Object());
}

} // namespace game
