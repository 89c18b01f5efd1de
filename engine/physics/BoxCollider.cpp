/*
 * Turns a box's local center and size into an oriented world box, with a shorter path for objects
 * without a parent, and logs sizes that are negative or not a number.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace engine
{

WorldShape BoxCollider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec3 position;
    if (!t.Parent())
    {
        rotation = t.LocalRotation();
        scale = t.LocalScale();
        position = t.LocalPosition() + rotation * (center * scale);
    }
    else
    {
        rotation = t.Rotation();
        scale = t.LossyScale();
        position = t.TransformPoint(center);
    }
    // A side of 2 under a scale of -3 gives a half extent of 3: abs keeps a mirrored object's box
    // positive, and a negative side is raised to 0 first.
    const glm::vec3 half = 0.5f * glm::max(size, glm::vec3(0.0f)) * glm::abs(scale);
    return WorldShape::Box(position, half, glm::mat3_cast(rotation));
}

void BoxCollider::ReportBadFields() const
{
    if (glm::any(glm::lessThan(size, glm::vec3(0.0f))) || glm::any(glm::isnan(size)))
    {
        Log::Format("BoxCollider on \"{0}\": size [{1}, {2}, {3}] has a negative side; it counts as 0",
                    Object().Path(), size.x, size.y, size.z);
    }
}

} // namespace engine
