#pragma once
// The narrow tests between two placed shapes.
//
// ShapesOverlap is exact in 3D (sphere/sphere, sphere/oriented box, oriented
// box/oriented box by separating axes). Touching is not overlapping, except
// that a sphere of radius 0 whose centre is inside a box counts.
//
// PenetrationXZ is what solid bodies are pushed by. The game lives on the
// ground plane, so a push is always horizontal: it answers how far, and in
// which XZ direction, `b` has to slide (or `a` the opposite way) so the two no
// longer overlap. Spheres are exact (the vertical offset shrinks the circle
// they must clear). Boxes push as their upright footprint: a rectangle turned
// by the box's heading, as tall as the box reaches; exact for boxes turned
// only about Y, a fair bound for tilted ones.
#include "engine/physics/WorldShape.h"

#include <glm/glm.hpp>

namespace engine
{

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

struct Penetration
{
    glm::vec2 normal{1.0f, 0.0f}; // XZ direction from a towards b (x, z)
    float depth = 0.0f;           // > 0 when they overlap
};

// False when the two do not overlap (then `out` is untouched).
bool PenetrationXZ(const WorldShape& a, const WorldShape& b, Penetration& out);

// The sphere/sphere cases on their own, for callers that keep spheres as a
// centre and a radius.
inline bool SpheresOverlap(glm::vec3 a, float radiusA, glm::vec3 b, float radiusB)
{
    const glm::vec3 d = b - a;
    const float reach = radiusA + radiusB;
    return glm::dot(d, d) < reach * reach;
}
bool SpherePenetrationXZ(glm::vec3 a, float radiusA, glm::vec3 b, float radiusB, Penetration& out);

} // namespace engine
