/*
 * Spawns a copy of a particle template at a given point, starts it and hands its removal to a
 * scene routine. The routine waits for the longest duration measured on the template. It holds the
 * copy by handle, so a copy that is already gone is simply passed over.
 */
#include "game/match/EffectsPool.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

namespace
{
// Free of the pool and of the character: only the scene's end stops it, and then the copy goes too.
engine::Task<void> RemoveWhenPlayed(engine::World& world, engine::Ref<engine::SceneObject> copy, double seconds)
{
    auto wait = engine::Delay(world.Routines(), seconds);
    co_await wait;
    if (engine::SceneObject* object = copy.Get())
    {
        world.Destroy(*object);
    }
}
} // namespace

double EffectsPool::PlayingTime(const engine::SceneObject& effect)
{
    // Parts of 0.5, 2 and 1.2 seconds give 2; an object without any effect gives 0.
    double longest = 0.0;
    for (const engine::ParticleEffect* part :
         effect.GetComponentsInChildren<engine::ParticleEffect>(engine::Search::IncludeInactive))
    {
        longest = std::max(longest, static_cast<double>(part->Duration()));
    }
    return longest;
}

engine::Ref<engine::ParticleEffect> EffectsPool::ShowDropEffect(const engine::Transform& dropPlace)
{
    return ShowDropEffect(dropPlace.Position());
}

engine::Ref<engine::ParticleEffect> EffectsPool::ShowDropEffect(glm::vec3 dropPoint)
{
    const engine::SceneObject* model = dropEffect.Root();
    if (!model)
    {
        engine::Log::Format("{0}: EffectsPool has no dropEffect; the drop comes without one", Object().Path());
        return {};
    }
    // A drop at (5, 0, 2) with a template offset of (0, 1, 0) puts the copy at (5, 1, 2).
    engine::SceneObject& copy = GetWorld().Instantiate(*model, dropPoint + model->GetTransform().LocalPosition());
    // Scheduled before the effect is looked up, so a copy without one on its root is still
    // removed.
    StartSceneRoutine(&RemoveWhenPlayed, copy.Handle(), PlayingTime(*model));
    engine::ParticleEffect* effect = copy.GetComponent<engine::ParticleEffect>();
    if (!effect)
    {
        return {};
    }
    effect->Play();
    return engine::Ref<engine::ParticleEffect>(*effect);
}

} // namespace game
