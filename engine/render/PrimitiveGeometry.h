#pragma once
// Triangle meshes of the renderer's primitive shapes, built once on the CPU.
// Sizes follow the usual engine conventions so designers' scales mean the
// same thing everywhere: a box, a sphere, a disc and a star are 1 across;
// a capsule and a cylinder are 1 across and 2 tall; a plane is 1 x 1 on the
// ground (XZ). Everything is centred on the origin; flat shapes lie on XZ
// facing +Y. Round shapes come in any cut (MeshDetail), so the renderer can
// give a head a dozen pixels across a few dozen triangles and a close-up
// a few hundred.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine
{

struct MeshVertex
{
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData
{
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

enum class MeshKind
{
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Disc,
    Star,
    Plane,
    Cone,
    // A disc's top face alone, flat on the ground: what is only ever seen from above (a shadow)
    // needs neither its underside nor its rim.
    GroundDisc,
    Count
};

// How finely a round shape is cut: sides around its axis and rings from pole
// to pole (a disc's outline has twice as many points as it has sides).
struct MeshDetail
{
    int segments = 24;
    int rings = 12;
};

// Sphere, capsule, cylinder, cone and disc: the shapes whose cut follows MeshDetail.
bool IsRound(MeshKind kind);

// Shapes that are not round ignore `detail`.
MeshData BuildMesh(MeshKind kind, MeshDetail detail = {});

} // namespace engine
