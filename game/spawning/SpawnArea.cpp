#include "game/spawning/SpawnArea.h"

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game
{

engine::Transform& SpawnArea::CreateRandomPoint()
{
    engine::World& world = GetWorld();
    if (engine::SceneObject* previous = tmpPoint.Get())
    {
        world.Destroy(*previous);
    }
    engine::SceneObject& point = world.CreateObject("SpawnAreaPoint", &GetTransform());
    engine::Random& random = world.GetRandom();
    const float x = random.Range(-size.x / 2.0f, size.x / 2.0f);
    const float z = random.Range(-size.y / 2.0f, size.y / 2.0f);
    point.GetTransform().SetLocalPosition(glm::vec3(x, 0.0f, z));
    tmpPoint = point.Handle();
    return point.GetTransform();
}

} // namespace game
