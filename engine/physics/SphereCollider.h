#pragma once
// A sphere around `center` (in the object's local frame). The radius is scaled
// by the largest axis of the object's world scale.
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

namespace engine
{

class SphereCollider final : public Collider
{
  public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    glm::vec3 center{0.0f};
    float radius = 0.5f;

    WorldShape ComputeWorldShape() const override;
    glm::vec3 WorldCenter() const { return ComputeWorldShape().center; }
    float WorldRadius() const { return ComputeWorldShape().radius; }

  protected:
    void ReportBadFields() const override;
};

} // namespace engine
