/*
 * Turns each reported death into its own delayed routine. OnStart only registers the callback; the
 * callback hands the table, the position and the spawner's path to DropFromTable, which takes them
 * by value. The clock and the random draw are read after the wait, so an entry's time window is
 * judged at the drop, not at the death.
 */
#include "game/spawning/OnDeathSpawner.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/EffectsPool.h"
#include "game/match/InGameTimer.h"
#include "game/spawning/DeathWatch.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/glm.hpp>

#include <string>

namespace game
{

namespace
{
// Everything the drop needs is handed over at the death, since the character may be gone by the
// time it falls; `owner` names the spawner in the log.
engine::Task<void> DropFromTable(engine::World& world, std::vector<TemplateSpawnProbability> table,
                                 glm::vec3 at, std::string owner)
{
    auto wait = engine::Delay(world.Routines(), DeathDrop::Delay);
    co_await wait;
    const float r = world.GetRandom().Range(0.0f, 1.0f);
    const InGameTimer* timer = world.FindFirst<InGameTimer>();
    if (!timer)
    {
        engine::Log::Format("{0}: no InGameTimer in the scene; OnDeathSpawner drops nothing", owner);
        co_return;
    }
    const float now = timer->InGameTime.Value();
    float sum = 0.0f;
    for (const TemplateSpawnProbability& entry : table)
    {
        if (!entry.IsOpenAt(now))
        {
            continue;
        }
        // Chances of 0.2 and 0.3 with a draw of 0.4: the sum 0.2 does not pass, 0.5 does, so the
        // second drops. With the first entry closed the sum ends at 0.3 and nothing drops.
        sum += entry.probability;
        if (!(r < sum))
        {
            continue;
        }
        const engine::SceneObject* model = entry.template_.Root();
        // The draw is spent on this entry, so its chance does not pass to the entries after it.
        if (!model)
        {
            engine::Log::Format("{0}: OnDeathSpawner entry has no template; nothing drops", owner);
            co_return;
        }
        world.Instantiate(*model, at + glm::vec3(0.0f, DeathDrop::Height, 0.0f));
        if (EffectsPool* pool = world.FindFirst<EffectsPool>())
        {
            pool->ShowDropEffect(at);
        }
        else
        {
            engine::Log::Format("{0}: no EffectsPool in the scene; the drop comes without its effect", owner);
        }
        co_return;
    }
}
} // namespace

void OnDeathSpawner::OnStart()
{
    WatchDeaths(
        *this, mortalCharacter,
        [this] { StartSceneRoutine(&DropFromTable, templates, GetTransform().Position(), Object().Path()); });
}

} // namespace game
