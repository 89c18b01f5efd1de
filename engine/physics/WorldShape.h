#pragma once
// A collider's shape placed in the world for one physics step: a sphere, or a
// box with its own axes (the object's rotation). The physics system makes one
// of these per collider per step from the current transforms and runs every
// test against it, so a test never walks a transform hierarchy.
#include <glm/glm.hpp>

#include <cstdint>

namespace engine
{

enum class ColliderShape : uint8_t
{
    Sphere,
    Box,
};

// World-space axis-aligned bounds.
struct Aabb
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& other) const
    {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

struct WorldShape
{
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec3 center{0.0f};
    float radius = 0.0f;         // spheres
    glm::vec3 halfExtents{0.0f}; // boxes: half the size along each of `axes`
    glm::mat3 axes{1.0f};        // boxes: the box's local X, Y, Z in world space (unit columns)

    static WorldShape Sphere(glm::vec3 center, float radius)
    {
        WorldShape s;
        s.kind = ColliderShape::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static WorldShape Box(glm::vec3 center, glm::vec3 halfExtents, const glm::mat3& axes = glm::mat3(1.0f))
    {
        WorldShape s;
        s.kind = ColliderShape::Box;
        s.center = center;
        s.halfExtents = halfExtents;
        s.axes = axes;
        return s;
    }

    Aabb Bounds() const
    {
        glm::vec3 extent;
        if (kind == ColliderShape::Sphere)
        {
            extent = glm::vec3(radius);
        }
        else
        {
            const glm::mat3 a = glm::mat3(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
            extent = a * halfExtents;
        }
        return {center - extent, center + extent};
    }

    bool IsFinite() const
    {
        const glm::vec3 e = kind == ColliderShape::Sphere ? glm::vec3(radius) : halfExtents;
        auto finite = [](glm::vec3 v) { return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v)); };
        return finite(center) && finite(e) && finite(axes[0]) && finite(axes[1]) && finite(axes[2]);
    }
};

} // namespace engine
