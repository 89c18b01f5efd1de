#pragma once
// A rectangle on the ground where creatures and objects may appear: `size` is the width along the
// area's own X axis and the depth along its own Z axis, centred on the area's position.
//
// The area keeps one point object at a time: each CreateRandomPoint removes the point it made
// before, so whoever asked for the earlier point must have read it by then.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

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
    engine::Ref<engine::SceneObject> tmpPoint;

    glm::vec2 Size() const { return size; }

    // A new child "SpawnAreaPoint" at a uniform place inside the rectangle, on the area's plane.
    engine::Transform& CreateRandomPoint();
};

} // namespace game
