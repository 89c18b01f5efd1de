/*
 * Turns the collider's local centre and radius into a world-space sphere, and logs a radius that
 * is not a size. Objects without a parent are placed straight from local scale, rotation and
 * position; others go through the full transform.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

WorldShape SphereCollider::ComputeWorldShape() const
{
    const Transform& t = GetTransform();
    // The argument order matters: comparing with NaN is false, so max returns its first argument
    // and NaN becomes 0, like a negative radius.
    const float r = std::max(0.0f, radius);
    if (!t.Parent())
    {
        // Top-level objects (most of them) skip the matrix.
        const glm::vec3 s = t.LocalScale();
        const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        glm::vec3 c = t.LocalPosition();
        if (center != glm::vec3(0.0f))
        {
            c += t.LocalRotation() * (center * s);
        }
        return WorldShape::Sphere(c, r * k);
    }
    const glm::vec3 s = t.LossyScale();
    const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return WorldShape::Sphere(t.TransformPoint(center), r * k);
}

void SphereCollider::ReportBadFields() const
{
    if (radius < 0.0f || std::isnan(radius))
    {
        Log::Format("SphereCollider on \"{0}\": radius {1} is not a size; it counts as 0", Object().Path(),
                    radius);
    }
}

} // namespace engine
