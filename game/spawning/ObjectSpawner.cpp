/*
 * Does its whole job in one pass at start: the chance is drawn first, then the place, then the
 * template, and a failed step ends the pass with no object placed.
 */
#include "game/spawning/ObjectSpawner.h"

#include "game/spawning/SpawnArea.h"
#include "game/spawning/SpawnPlace.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

void ObjectSpawner::OnStart()
{
    engine::World& world = GetWorld();
    if (templates.empty())
    {
        engine::Log::Format("{0}: ObjectSpawner has no templates; it places nothing", Object().Path());
        return;
    }
    engine::Random& random = world.GetRandom();
    if (random.Range(0.0f, 1.0f) > probability)
    {
        return;
    }
    engine::Transform& place = SpawnPlace::Choose(random, GetTransform(), SpawnPoints, SpawnAreas, this);
    // The empty-list exit above keeps `count` at 1 or more, which the clamp needs: 3 templates
    // give 0 to 2, while none would put its upper bound at -1.
    const int count = static_cast<int>(templates.size());
    // Only a scripted draw can fall outside the list; it takes the nearest entry.
    const int pick = std::clamp(random.Range(0, count), 0, count - 1);
    const engine::SceneObject* model = templates[static_cast<size_t>(pick)].Root();
    if (!model)
    {
        engine::Log::Format("{0}: ObjectSpawner template {1} is missing; it places nothing", Object().Path(),
                            pick);
        return;
    }
    world.Instantiate(*model, std::nullopt, &place);
}

} // namespace game
