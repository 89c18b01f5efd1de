#pragma once
// A polyline through points given in the object's local space (so a ring
// drawn around a character moves and turns with it). `loop` joins the last
// point back to the first.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine
{

class LineRenderer : public Component
{
  public:
    std::vector<glm::vec3> points;
    bool loop = false;
    float width = 0.1f;
    glm::vec4 color{1.0f};

    bool Visible() const { return IsActiveAndEnabled() && points.size() >= 2; }
};

} // namespace engine
