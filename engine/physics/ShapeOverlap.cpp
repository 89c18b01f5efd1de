/*
 * Answers two questions about a pair of placed shapes: whether they overlap in 3D, and how far to
 * slide them apart on the ground plane. The two dispatchers, ShapesOverlap and PenetrationXZ, pick
 * a helper by shape kind and swap arguments to suit the helpers, which take the sphere first. The
 * push tests flatten boxes to footprints, reject on height, then work in XZ. Nothing is kept
 * between calls, and the push result is written only once an overlap is certain.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Measures from the sphere's centre to the nearest point of the box, working in the box's own
// frame. With half extents of 1 and radius 0.5, a centre at local (1.4, 0, 0) gives 0.16 < 0.25,
// an overlap; at 1.5 it is 0.25 < 0.25, only a touch.
bool SphereBox(const WorldShape& sphere, const WorldShape& box)
{
    // The transpose undoes the rotation only because the axes are unit length and perpendicular; a
    // scaled matrix would give wrong distances.
    const glm::vec3 local = glm::transpose(box.axes) * (sphere.center - box.center);
    const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec3 d = local - closest;
    const float distance2 = glm::dot(d, d);
    if (distance2 < sphere.radius * sphere.radius)
    {
        return true;
    }
    // A point (radius 0) strictly inside still counts.
    return distance2 == 0.0f && glm::all(glm::lessThan(glm::abs(local), box.halfExtents));
}

// Separating axis test for two oriented boxes: the 3 + 3 face normals and the
// 9 edge cross products. The epsilon on the cross axes keeps near-parallel
// edges (a zero cross product) from reporting a false separation.
bool BoxBox(const WorldShape& a, const WorldShape& b)
{
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // The cosine between a's axis i and b's axis j, so every later test can run in a's
            // frame.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    }
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i)
    {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // Two aligned boxes with half extents of 1 and centres 2 apart give 2 >= 1 + 1, so
        // touching faces count as separated.
        if (std::abs(t[i]) >= ea[i] + rb)
        {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j)
    {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) >= ra + eb[j])
        {
            return false;
        }
    }
    // Added only after the face tests, which therefore still compare the unpadded extents.
    constexpr float epsilon = 1e-6f;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            absR[i][j] += epsilon;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // Axis a_i x b_j.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The cross product is not normalised. Its length scales this distance and both radii
            // alike, so the comparison holds without a square root.
            const float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(tij) > ra + rb)
            {
                return false;
            }
        }
    }
    return true;
}

// A box as seen from above: a rectangle in XZ turned by the box's heading,
// plus the vertical range it covers.
struct Footprint
{
    glm::vec2 center;
    glm::vec2 u; // heading axis (unit, XZ)
    glm::vec2 v; // perpendicular (unit, XZ)
    float eu;
    float ev;
    float y;
    // Half the height, so the box covers y - ey to y + ey.
    float ey;
};

glm::vec2 XZ(glm::vec3 p)
{
    return {p.x, p.z};
}

// Adds up what each box axis contributes along u, v and Y. For a box turned only about Y, the
// vertical axis adds nothing to eu or ev, and ey is just its half height.
Footprint FootprintOf(const WorldShape& box)
{
    Footprint f;
    f.center = XZ(box.center);
    f.y = box.center.y;
    // Heading: the box axis lying flattest on the ground.
    glm::vec2 heading = XZ(box.axes[0]);
    for (int k = 1; k < 3; ++k)
    {
        const glm::vec2 candidate = XZ(box.axes[k]);
        // The margin keeps the earlier axis on a near tie; an upright box has two horizontal axes
        // of equal length, and rounding alone should not switch between them.
        if (glm::dot(candidate, candidate) > glm::dot(heading, heading) + 1e-6f)
        {
            heading = candidate;
        }
    }
    const float length = glm::length(heading);
    // Perpendicular unit axes always leave one with a squared XZ length of at least 2/3, so the
    // fallback serves only degenerate axes.
    f.u = length > 1e-6f ? heading / length : glm::vec2(1.0f, 0.0f);
    f.v = glm::vec2(-f.u.y, f.u.x);
    f.eu = 0.0f;
    f.ev = 0.0f;
    f.ey = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const glm::vec2 axis = XZ(box.axes[k]);
        f.eu += box.halfExtents[k] * std::abs(glm::dot(axis, f.u));
        f.ev += box.halfExtents[k] * std::abs(glm::dot(axis, f.v));
        f.ey += box.halfExtents[k] * std::abs(box.axes[k].y);
    }
    return f;
}

// Normal points from the box towards the sphere.
bool PushSphereBox(const WorldShape& sphere, const WorldShape& box, Penetration& out)
{
    const Footprint f = FootprintOf(box);
    const float gapY = std::max(0.0f, std::abs(sphere.center.y - f.y) - f.ey);
    // Also guarantees a positive value under the root below. A sphere of radius 0 always leaves
    // here, so it is never pushed.
    if (gapY >= sphere.radius)
    {
        return false;
    }
    // Radius of the sphere's slice at the box's nearest height: radius 5 with a vertical gap of 3
    // leaves a circle of 4 to clear.
    const float reach = std::sqrt(sphere.radius * sphere.radius - gapY * gapY);
    const glm::vec2 p = XZ(sphere.center) - f.center;
    const glm::vec2 local(glm::dot(p, f.u), glm::dot(p, f.v));
    const glm::vec2 extent(f.eu, f.ev);
    const glm::vec2 closest = glm::clamp(local, -extent, extent);
    glm::vec2 normalLocal;
    if (local != closest)
    {
        const glm::vec2 d = local - closest;
        const float distance = glm::length(d);
        if (distance >= reach)
        {
            return false;
        }
        normalLocal = d / distance;
        out.depth = reach - distance;
    }
    else
    {
        // Centre inside the footprint: leave through the nearest side.
        const float du = f.eu - std::abs(local.x);
        const float dv = f.ev - std::abs(local.y);
        // With eu 2, ev 1, reach 0.5 and local (1.5, 0), du is 0.5 and dv is 1. The push goes
        // along +u by 0.5 + 0.5, putting the centre at 2.5 with the circle just touching the side.
        if (du <= dv)
        {
            normalLocal = glm::vec2(local.x < 0.0f ? -1.0f : 1.0f, 0.0f);
            out.depth = du + reach;
        }
        else
        {
            normalLocal = glm::vec2(0.0f, local.y < 0.0f ? -1.0f : 1.0f);
            out.depth = dv + reach;
        }
    }
    out.normal = normalLocal.x * f.u + normalLocal.y * f.v;
    return true;
}

// Separating axes in 2D: opposite sides of a rectangle share a normal, so four axes are enough.
// The axis with the least overlap gives the shortest push.
bool PushBoxBox(const WorldShape& a, const WorldShape& b, Penetration& out)
{
    const Footprint fa = FootprintOf(a);
    const Footprint fb = FootprintOf(b);
    if (std::abs(fb.y - fa.y) >= fa.ey + fb.ey)
    {
        return false;
    }
    const glm::vec2 d = fb.center - fa.center;
    const glm::vec2 axes[4] = {fa.u, fa.v, fb.u, fb.v};
    float best = 0.0f;
    glm::vec2 bestNormal(1.0f, 0.0f);
    for (int k = 0; k < 4; ++k)
    {
        const glm::vec2 axis = axes[k];
        const float ra = fa.eu * std::abs(glm::dot(fa.u, axis)) + fa.ev * std::abs(glm::dot(fa.v, axis));
        const float rb = fb.eu * std::abs(glm::dot(fb.u, axis)) + fb.ev * std::abs(glm::dot(fb.v, axis));
        const float s = glm::dot(d, axis);
        const float overlap = ra + rb - std::abs(s);
        if (overlap <= 0.0f)
        {
            return false;
        }
        // The first axis seeds `best`, whose initial 0 would beat every overlap. Ties keep the
        // earlier axis, so the same input gives the same normal.
        if (k == 0 || overlap < best)
        {
            best = overlap;
            // `s` is measured from a to b, so flipping on a negative value keeps the normal
            // pointing towards b.
            bestNormal = s < 0.0f ? -axis : axis;
        }
    }
    out.normal = bestNormal;
    out.depth = best;
    return true;
}

} // namespace

// With radii 3 and 2 and a height difference of 3, the centres must be 4 apart in XZ; if they are
// 1 apart, the depth is 3.
bool SpherePenetrationXZ(glm::vec3 a, float radiusA, glm::vec3 b, float radiusB, Penetration& out)
{
    const float reach = radiusA + radiusB;
    const float dy = b.y - a.y;
    if (dy * dy >= reach * reach)
    {
        return false;
    }
    // With the vertical offset fixed, the centres must be this far apart in XZ.
    const float needed = std::sqrt(reach * reach - dy * dy);
    const glm::vec2 d = XZ(b) - XZ(a);
    const float distance2 = glm::dot(d, d);
    if (distance2 >= needed * needed)
    {
        return false;
    }
    const float distance = std::sqrt(distance2);
    // Centres stacked vertically have no direction to divide out, so +X is used and the normal
    // stays unit length.
    out.normal = distance > 1e-6f ? d / distance : glm::vec2(1.0f, 0.0f);
    out.depth = needed - distance;
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b)
{
    if (a.kind == ColliderShape::Sphere)
    {
        return b.kind == ColliderShape::Sphere ? SpheresOverlap(a.center, a.radius, b.center, b.radius)
                                               : SphereBox(a, b);
    }
    return b.kind == ColliderShape::Sphere ? SphereBox(b, a) : BoxBox(a, b);
}

bool PenetrationXZ(const WorldShape& a, const WorldShape& b, Penetration& out)
{
    if (a.kind == ColliderShape::Sphere && b.kind == ColliderShape::Sphere)
    {
        return SpherePenetrationXZ(a.center, a.radius, b.center, b.radius, out);
    }
    if (a.kind == ColliderShape::Sphere)
    {
        if (!PushSphereBox(a, b, out))
        {
            return false;
        }
        out.normal = -out.normal; // was box -> sphere, we want a (sphere) -> b (box)
        return true;
    }
    if (b.kind == ColliderShape::Sphere)
    {
        // Here a is the box, so the helper's box-to-sphere normal already points from a to b.
        return PushSphereBox(b, a, out);
    }
    return PushBoxBox(a, b, out);
}

} // namespace engine
