/*
 * Rolls for a key at each death and, on success, hands the drop to a routine of the scene. Drop
 * passes the template, position, bounds and object path as arguments, so DropKey needs nothing
 * from the character once it has started. After its wait, DropKey places the copy and writes a
 * random count into its GameKey.
 */
#include "game/spawning/KeySpawner.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/GameKey.h"
#include "game/spawning/DeathWatch.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/glm.hpp>

#include <limits>
#include <string>

namespace game
{

namespace
{
// Free of the character, which is usually removed before the key falls.
engine::Task<void> DropKey(engine::World& world, engine::TemplateRef<GameKey> key, glm::vec3 at,
                           int32_t minKeys, int32_t maxKeys, std::string owner)
{
    auto wait = engine::Delay(world.Routines(), DeathDrop::Delay);
    co_await wait;
    const engine::SceneObject* model = key.Root();
    if (!model)
    {
        engine::Log::Format("{0}: KeySpawner has no keyTemplate; no key drops", owner);
        co_return;
    }
    engine::SceneObject& copy = world.Instantiate(*model, at + glm::vec3(-1.0f, DeathDrop::Height, 0.0f));
    // Both bounds are included; the largest int cannot be passed one further.
    const int32_t pastMax = maxKeys < std::numeric_limits<int32_t>::max() ? maxKeys + 1 : maxKeys;
    // Range leaves out its upper end for integers: bounds of 1 and 3 become Range(1, 4), which
    // gives 1, 2 or 3.
    const int32_t keys = world.GetRandom().Range(minKeys, pastMax);
    // The count goes to the copy and not the template; a copy without a GameKey stays in the scene
    // and is only logged.
    if (GameKey* dropped = copy.GetComponent<GameKey>())
    {
        dropped->KeysCount = keys;
    }
    else
    {
        engine::Log::Format("{0}: the dropped {1} has no GameKey on its root", owner, copy.Name());
    }
}
} // namespace

void KeySpawner::OnStart()
{
    WatchDeaths(*this, mortalCharacter, [this] { Drop(); });
}

void KeySpawner::Drop()
{
    // With a dropChance of 0.25, a draw of 0.2 goes on to the drop and one of 0.3 ends here.
    if (GetWorld().GetRandom().Range(0.0f, 1.0f) > dropChance)
    {
        return;
    }
    StartSceneRoutine(&DropKey, keyTemplate, GetTransform().Position(), minKeysCount, maxKeysCount,
                      Object().Path());
}

} // namespace game
