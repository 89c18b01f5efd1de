/*
 * Lays the points and then the areas end to end, draws one index over both and turns it into a
 * transform. A path that finds no usable entry ends at the spawner's own transform.
 */
#include "game/spawning/SpawnPlace.h"

#include "game/spawning/SpawnArea.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace game
{

engine::Transform& SpawnPlace::Choose(engine::Random& random, engine::Transform& own,
                                      const std::vector<engine::Ref<engine::Transform>>& points,
                                      const std::vector<engine::Ref<SpawnArea>>& areas,
                                      engine::Component* caller)
{
    const int pointCount = static_cast<int>(points.size());
    const int total = pointCount + static_cast<int>(areas.size());
    if (total < 1)
    {
        return own;
    }
    const int i = random.Range(0, total);
    // Keeps both vector lookups below in range whatever the draw returns.
    if (i < 0 || i >= total)
    {
        return own;
    }
    if (i < pointCount)
    {
        engine::Transform* point = points[static_cast<size_t>(i)].Get();
        return point ? *point : own;
    }
    // With 3 points and 2 areas the indices run from 0 to 4, so 4 means areas[1].
    SpawnArea* area = areas[static_cast<size_t>(i - pointCount)].Get();
    if (!area)
    {
        return own;
    }
    return caller ? area->CreateRandomPoint(*caller) : area->CreateRandomPoint();
}

} // namespace game
