#pragma once
// A rectangle on the ground where creatures and objects may appear: `size` is the width along the
// area's own X axis and the depth along its own Z axis, centred on the area's position.
//
// The points are temporary children of the area, and each caller has its own: a caller's new
// point replaces only the point that caller asked for before. So two spawners sharing an area
// never pull a point from under each other, and what an object spawner placed under its point
// stays on the map whoever asks the area next. A caller that is gone leaves its point as it is
// (with anything placed under it). Calls that name no caller share one slot of their own.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class SpawnArea final : public engine::Component
{
  public:
    glm::vec2 size{5.0f, 5.0f};
    // The point made by the last call, whoever asked for it.
    engine::Ref<engine::SceneObject> tmpPoint;

    glm::vec2 Size() const { return size; }

    // A new child "SpawnAreaPoint" at a uniform place inside the rectangle, on the area's plane,
    // replacing the point of the earlier call that named no caller.
    engine::Transform& CreateRandomPoint();
    // The same for `caller`, replacing only the point `caller` asked for before.
    engine::Transform& CreateRandomPoint(engine::Component& caller);

  private:
    struct CallerPoint
    {
        engine::Ref<engine::Component> caller;
        engine::Ref<engine::SceneObject> point;
    };

    engine::Transform& MakePoint(engine::Ref<engine::Component> caller);

    std::vector<CallerPoint> points_;
};

} // namespace game
