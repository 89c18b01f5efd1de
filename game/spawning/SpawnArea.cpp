/*
 * Both public calls end in MakePoint, which finds or adds the caller's slot in `points_`, destroys
 * the point held there and makes a new one; for calls without a caller the area itself is the key.
 */
#include "game/spawning/SpawnArea.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

engine::Transform& SpawnArea::CreateRandomPoint()
{
    return MakePoint(engine::Ref<engine::Component>(*this));
}

engine::Transform& SpawnArea::CreateRandomPoint(engine::Component& caller)
{
    return MakePoint(engine::Ref<engine::Component>(caller));
}

engine::Transform& SpawnArea::MakePoint(engine::Ref<engine::Component> caller)
{
    engine::World& world = GetWorld();
    // Callers that are gone give up their slot, not their point.
    std::erase_if(points_, [](const CallerPoint& entry) { return !entry.caller; });
    auto mine = std::find_if(points_.begin(), points_.end(),
                             [&caller](const CallerPoint& entry) { return entry.caller == caller; });
    if (mine == points_.end())
    {
        // A first-time caller gets a slot with an empty point, so the step below finds nothing to
        // destroy.
        mine = points_.insert(points_.end(), CallerPoint{caller, {}});
    }
    if (engine::SceneObject* previous = mine->point.Get())
    {
        world.Destroy(*previous);
    }
    engine::SceneObject& point = world.CreateObject("SpawnAreaPoint", &GetTransform());
    engine::Random& random = world.GetRandom();
    // The offsets are local: a `size` of 5 by 5 gives -2.5 to 2.5 on each axis, with `size.y`
    // measured along Z.
    const float x = random.Range(-size.x / 2.0f, size.x / 2.0f);
    const float z = random.Range(-size.y / 2.0f, size.y / 2.0f);
    point.GetTransform().SetLocalPosition(glm::vec3(x, 0.0f, z));
    mine->point = point.Handle();
    tmpPoint = point.Handle();
    return point.GetTransform();
}

} // namespace game
