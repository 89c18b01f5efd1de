// The meshes the renderer culls by winding: every triangle must face out, or
// the shape shows holes (opaque) or its far side (see-through).
#include "engine/render/PrimitiveGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using engine::MeshKind;

TEST(PrimitiveGeometry, EveryTriangleFacesOutwardAndNoneIsDegenerate)
{
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k)
    {
        SCOPED_TRACE(testing::Message() << "mesh kind " << k);
        const engine::MeshData mesh = engine::BuildMesh(static_cast<MeshKind>(k));
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        int inward = 0;
        int degenerate = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3)
        {
            ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}),
                      mesh.vertices.size());
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-6f)
            {
                // A cone's apex is one point: its side triangles meet there, which is fine
                // as long as they are not the whole mesh.
                ++degenerate;
                continue;
            }
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f)
            {
                ++inward;
            }
        }
        EXPECT_EQ(inward, 0);
        if (static_cast<MeshKind>(k) != MeshKind::Cone)
        {
            EXPECT_EQ(degenerate, 0);
        }
    }
}

TEST(PrimitiveGeometry, ShapesHaveTheirUnitSizes)
{
    struct Case
    {
        MeshKind kind;
        glm::vec3 size;
    };
    const Case cases[] = {
        {MeshKind::Box, {1, 1, 1}},
        {MeshKind::Sphere, {1, 1, 1}},
        {MeshKind::Capsule, {1, 2, 1}},
        {MeshKind::Cylinder, {1, 2, 1}},
        {MeshKind::Plane, {1, 0, 1}},
        {MeshKind::Disc, {1, 0.02f, 1}},
        {MeshKind::CoarseSphere, {1, 1, 1}},
        {MeshKind::CoarseCapsule, {1, 2, 1}},
        {MeshKind::CoarseCylinder, {1, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mesh kind " << static_cast<int>(c.kind));
        const engine::MeshData mesh = engine::BuildMesh(c.kind);
        glm::vec3 lo(1e9f);
        glm::vec3 hi(-1e9f);
        for (const auto& v : mesh.vertices)
        {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        // Round shapes are polygons: a coarse one of ten sides is 0.95 across its flats.
        EXPECT_NEAR(hi.x - lo.x, c.size.x, 0.06f);
        EXPECT_NEAR(hi.y - lo.y, c.size.y, 0.06f);
        EXPECT_NEAR(hi.z - lo.z, c.size.z, 0.06f);
        // Centred on the origin.
        EXPECT_NEAR(glm::length(hi + lo), 0.0f, 0.02f);
    }
}

} // namespace
