/*
 * Builds the unit-sized primitives as indexed triangles with normals. BuildMesh picks a builder by
 * kind and makes the detail usable first; round kinds follow the detail, the others have fixed
 * shapes. Triangles wind counter-clockwise seen from outside, and vertices are repeated wherever
 * two faces need different normals. All of it is plain CPU data, without GL calls.
 */
#include "engine/render/PrimitiveGeometry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{
namespace
{

// The corners go around the face in order, and the diagonal runs from a to c. Each quad has its
// own four vertices, so its flat normal does not blend into neighbouring faces. The winding comes
// from the corner order, not from `normal`; the two must agree.
void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal)
{
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (glm::vec3 p : {a, b, c, d})
    {
        mesh.vertices.push_back({p, normal});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box()
{
    MeshData mesh;
    const float h = 0.5f;
    // Each face wound counter-clockwise seen from outside.
    AddQuad(mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    return mesh;
}

// A sphere of `radius` whose upper half is lifted by `stretch` and lower half
// lowered by it: stretch 0 is a sphere, stretch 0.5 with radius 0.5 a capsule.
MeshData StretchedSphere(float radius, float stretch, int segments, int ringCount)
{
    MeshData mesh;
    // An odd count is raised by one (5 becomes 6) so that a ring falls exactly on the equator,
    // where the halves are pulled apart.
    const int rings = ringCount % 2 == 0 ? ringCount : ringCount + 1;
    // Duplicate the equator ring so the cylinder part gets straight sides.
    for (int r = 0; r <= rings + 1; ++r)
    {
        // With 4 rings, r runs from 0 to 5 and ring is 0, 1, 2, 2, 3, 4: the equator appears
        // twice, lifted the first time and lowered the second.
        const int ring = r <= rings / 2 ? r : r - 1;
        const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float y = std::cos(theta);
        const float ringRadius = std::sin(theta);
        const float offset = r <= rings / 2 ? stretch : -stretch;
        // The last column repeats the first position, so indices never have to wrap around the
        // seam.
        for (int s = 0; s <= segments; ++s)
        {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 normal(ringRadius * std::cos(phi), y, ringRadius * std::sin(phi));
            // The normal is the unit direction before the shift, so along a capsule's straight
            // side it stays horizontal.
            mesh.vertices.push_back({normal * radius + glm::vec3(0, offset, 0), normal});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    // There are rings + 2 rows of vertices and so rings + 1 bands between them. With 8 segments
    // and 4 rings, a sphere gets 8 + 16 + 16 + 8 = 48 triangles; a capsule adds 16 for its
    // straight side.
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings + 1); ++r)
    {
        // The rings at the poles collapse to a point: one triangle per segment there, not two.
        const bool northPole = r == 0;
        const bool southPole = r == static_cast<uint32_t>(rings);
        if (stretch == 0.0f && r == static_cast<uint32_t>(rings / 2))
        {
            continue; // a sphere's doubled equator has nothing between its two copies
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        {
            const uint32_t a = r * stride + s;
            const uint32_t b = a + stride;
            // In the first band a and a + 1 are the same point, the pole, so this triangle would
            // have no area. In the last band the same holds for b and b + 1 in the other triangle.
            if (!northPole)
            {
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, b});
            }
            if (!southPole)
            {
                mesh.indices.insert(mesh.indices.end(), {a + 1, b + 1, b});
            }
        }
    }
    return mesh;
}

// A closed solid of revolution around Y: radius at the bottom and at the top.
MeshData Frustum(float bottomRadius, float topRadius, float height, int segments)
{
    MeshData mesh;
    const float y0 = -height / 2;
    const float y1 = height / 2;
    // Tilts the side normals to stand square on the slanted side. For the cone, (0.5 - 0) / 1 =
    // 0.5 gives a normal of (1, 0.5) before normalising, and its product with the side's direction
    // (-0.5, 1) is 0. The height must not be zero.
    const float slope = (bottomRadius - topRadius) / height;
    for (int s = 0; s <= segments; ++s)
    {
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::cos(phi), 0, std::sin(phi));
        const glm::vec3 normal = glm::normalize(glm::vec3(dir.x, slope, dir.z));
        mesh.vertices.push_back({dir * bottomRadius + glm::vec3(0, y0, 0), normal});
        mesh.vertices.push_back({dir * topRadius + glm::vec3(0, y1, 0), normal});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    {
        // Each step around adds a bottom vertex and then a top one, so a is bottom, a + 1 top, and
        // a + 2 and a + 3 the next pair.
        const uint32_t a = s * 2;
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // Caps as fans.
    for (int cap = 0; cap < 2; ++cap)
    {
        const float y = cap == 0 ? y0 : y1;
        const float radius = cap == 0 ? bottomRadius : topRadius;
        // A cone ends in a point at the top, so there is no cap to close.
        if (radius <= 0)
        {
            continue;
        }
        const glm::vec3 normal(0, cap == 0 ? -1.0f : 1.0f, 0);
        const auto centre = static_cast<uint32_t>(mesh.vertices.size());
        // The caps get vertices of their own, because their normals point straight down or up
        // while the sides' point outwards.
        mesh.vertices.push_back({{0, y, 0}, normal});
        for (int s = 0; s <= segments; ++s)
        {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            mesh.vertices.push_back({{std::cos(phi) * radius, y, std::sin(phi) * radius}, normal});
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        {
            // The rim runs from +X towards +Z, which is counter-clockwise seen from below; the top
            // cap swaps the two rim vertices to face up.
            if (cap == 0)
            {
                mesh.indices.insert(mesh.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
            }
            else
            {
                mesh.indices.insert(mesh.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
            }
        }
    }
    return mesh;
}

// A flat outline on XZ extruded to a thin slab, outline given counter-clockwise seen from above.
MeshData FlatSlab(const std::vector<glm::vec2>& outline, float thickness)
{
    MeshData mesh;
    const float y1 = thickness / 2;
    const float y0 = -thickness / 2;
    // Top and bottom as fans around the centre (outlines here are star-shaped around it).
    for (int face = 0; face < 2; ++face)
    {
        const float y = face == 0 ? y1 : y0;
        const glm::vec3 normal(0, face == 0 ? 1.0f : -1.0f, 0);
        const auto centre = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({{0, y, 0}, normal});
        for (glm::vec2 p : outline)
        {
            mesh.vertices.push_back({{p.x, y, p.y}, normal});
        }
        const auto n = static_cast<uint32_t>(outline.size());
        for (uint32_t i = 0; i < n; ++i)
        {
            const uint32_t a = centre + 1 + i;
            // The outline does not repeat its first point, so the last triangle wraps: with 10
            // points, i = 9 pairs the last point with the first.
            const uint32_t b = centre + 1 + (i + 1) % n;
            if (face == 0)
            {
                mesh.indices.insert(mesh.indices.end(), {centre, b, a});
            }
            else
            {
                mesh.indices.insert(mesh.indices.end(), {centre, a, b});
            }
        }
    }
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const glm::vec2 p = outline[i];
        const glm::vec2 q = outline[(i + 1) % outline.size()];
        const glm::vec2 edge = q - p;
        // The edge turned a quarter towards the outside. At (1, 0) on a circle running from +X
        // towards +Z the edge heads along +Z, about (0, 1), and the normal becomes (1, 0, 0). An
        // outline running the other way would turn the walls inside out, and two equal
        // neighbouring points would leave nothing to normalise.
        const glm::vec3 normal = glm::normalize(glm::vec3(edge.y, 0, -edge.x));
        AddQuad(mesh, {p.x, y0, p.y}, {p.x, y1, p.y}, {q.x, y1, q.y}, {q.x, y0, q.y}, normal);
    }
    return mesh;
}

std::vector<glm::vec2> CircleOutline(float radius, int points)
{
    std::vector<glm::vec2> outline;
    // Stops short of the full turn, since the users of an outline close it themselves.
    for (int s = 0; s < points; ++s)
    {
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(points);
        outline.emplace_back(std::cos(phi) * radius, std::sin(phi) * radius);
    }
    return outline;
}

std::vector<glm::vec2> StarOutline(float outer, float inner)
{
    std::vector<glm::vec2> outline;
    // Five tips and five notches alternate every 36 degrees: i = 0 is a tip at 90 degrees, i = 1 a
    // notch at 126.
    for (int i = 0; i < 10; ++i)
    {
        // First point straight ahead (+Z) so a star "points" the way its object faces.
        const float phi = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        outline.emplace_back(std::cos(phi) * r, std::sin(phi) * r);
    }
    return outline;
}

// The outline as one upward fan at y = 0.
MeshData FlatFace(const std::vector<glm::vec2>& outline)
{
    MeshData mesh;
    const glm::vec3 up(0, 1, 0);
    mesh.vertices.push_back({{0, 0, 0}, up});
    for (glm::vec2 p : outline)
    {
        mesh.vertices.push_back({{p.x, 0, p.y}, up});
    }
    const auto n = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < n; ++i)
    {
        // Vertex 0 is the centre and the outline starts at 1; the later point comes first so that
        // the face looks up.
        mesh.indices.insert(mesh.indices.end(), {0u, 1 + (i + 1) % n, 1 + i});
    }
    return mesh;
}

MeshData Plane()
{
    MeshData mesh;
    AddQuad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return mesh;
}

} // namespace

// True for the kinds whose shape BuildMesh derives from the detail, and the two must stay in step:
// MeshLibrary builds a single cut of a kind that is not listed here.
bool IsRound(MeshKind kind)
{
    switch (kind)
    {
    case MeshKind::Sphere:
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
    case MeshKind::Disc:
    case MeshKind::Cone:
    case MeshKind::GroundDisc:
        return true;
    default:
        return false;
    }
}

MeshData BuildMesh(MeshKind kind, MeshDetail detail)
{
    // Fewer than three sides or two rings would not enclose anything.
    const int segments = std::max(detail.segments, 3);
    const int rings = std::max(detail.rings, 2);
    switch (kind)
    {
    case MeshKind::Box:
        return Box();
    case MeshKind::Sphere:
        return StretchedSphere(0.5f, 0.0f, segments, rings);
    case MeshKind::Capsule:
        // Radius 0.5 with a stretch of 0.5 reaches from y = -1 to 1, the same height as the
        // cylinder.
        return StretchedSphere(0.5f, 0.5f, segments, rings);
    case MeshKind::Cylinder:
        return Frustum(0.5f, 0.5f, 2.0f, segments);
    case MeshKind::Disc:
        // Discs take twice as many points as the other round shapes have sides: 12 segments give
        // an outline of 24.
        return FlatSlab(CircleOutline(0.5f, segments * 2), 0.02f);
    case MeshKind::Star:
        return FlatSlab(StarOutline(0.5f, 0.2f), 0.1f);
    case MeshKind::Plane:
        return Plane();
    case MeshKind::Cone:
        return Frustum(0.5f, 0.0f, 1.0f, segments);
    case MeshKind::GroundDisc:
        return FlatFace(CircleOutline(0.5f, segments * 2));
    case MeshKind::Count:
        break;
    }
    // Reached by Count or by a value outside the enum. With asserts compiled out, the caller gets
    // an empty mesh.
    assert(false && "BuildMesh: not a mesh kind");
    return {};
}

} // namespace engine
