#pragma once
// A view into the world from its object's transform (looking along +Z).
// The renderer draws through the main camera: the first active, enabled
// camera flagged "main", or failing that the first active, enabled camera in
// scene order.
#include "engine/scene/Component.h"

namespace engine
{

class World;

class Camera : public Component
{
  public:
    bool orthographic = true;
    float orthographicSize = 5.0f; // half the view's height in world units
    float fieldOfView = 60.0f;     // vertical, degrees, when not orthographic
    bool main = false;

    static Camera* Main(const World& world);
};

} // namespace engine
