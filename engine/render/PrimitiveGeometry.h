#pragma once
// Triangle meshes of the renderer's primitive shapes, built once on the CPU.
// Sizes follow the usual engine conventions so designers' scales mean the
// same thing everywhere: a box, a sphere, a disc and a star are 1 across;
// a capsule and a cylinder are 1 across and 2 tall; a plane is 1 x 1 on the
// ground (XZ). Everything is centred on the origin; flat shapes lie on XZ
// facing +Y.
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
    // Coarse versions for the parts of character figures: a head a dozen pixels
    // across needs no 600 triangles, and a crowd of figures is mostly these.
    CoarseSphere,
    CoarseCapsule,
    CoarseCylinder,
    Count
};

MeshData BuildMesh(MeshKind kind);

} // namespace engine
