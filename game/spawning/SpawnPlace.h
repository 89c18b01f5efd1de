#pragma once
// Where the next creature or object appears: one draw over the fixed spawn points and the spawn
// areas together, so each point and each area has the same chance. With neither, the spawner's
// own transform. An entry whose object is gone falls back to the spawner's own transform as well.
// An area's point is made for `caller` (the spawner asking), so it replaces only that caller's
// earlier point on the area.
#include "engine/scene/Ref.h"

#include <vector>

namespace engine
{
class Component;
class Random;
class Transform;
} // namespace engine

namespace game
{

class SpawnArea;

class SpawnPlace
{
  public:
    static engine::Transform& Choose(engine::Random& random, engine::Transform& own,
                                     const std::vector<engine::Ref<engine::Transform>>& points,
                                     const std::vector<engine::Ref<SpawnArea>>& areas,
                                     engine::Component* caller = nullptr);
};

} // namespace game
