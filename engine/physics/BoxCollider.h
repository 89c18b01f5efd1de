#pragma once
// A box of `size` around `center`, both in the object's local frame: the box
// turns with the object (an oriented box), and its size is scaled per axis by
// the object's world scale.
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

namespace engine
{

class BoxCollider final : public Collider
{
  public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    WorldShape ComputeWorldShape() const override;
    glm::vec3 WorldCenter() const { return ComputeWorldShape().center; }
    glm::vec3 WorldHalfExtents() const { return ComputeWorldShape().halfExtents; }

  protected:
    void ReportBadFields() const override;
};

} // namespace engine
