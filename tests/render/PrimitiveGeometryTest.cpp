// The meshes the renderer culls by winding: every triangle must face out, or
// the shape shows holes (opaque) or its far side (see-through), in every cut.
#include "engine/render/PrimitiveGeometry.h"
#include "engine/render/DetailLevels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using engine::DetailLevels;
using engine::MeshKind;

// Takes each mesh kind at each library level and compares the way a triangle is wound with the
// normals stored at its corners, so winding and normals must agree with each other.
TEST(PrimitiveGeometry, EveryTriangleFacesOutwardAndNoneIsDegenerate)
{
    // Casting from 0 up to Count brings a kind added before Count into this test without a list to
    // update.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k)
        for (int level = 0; level < DetailLevels::kInLibrary; ++level)
        {
            SCOPED_TRACE(testing::Message() << "mesh kind " << k << ", level " << level);
            const engine::MeshData mesh =
                engine::BuildMesh(static_cast<MeshKind>(k), DetailLevels::Detail(level));
            ASSERT_FALSE(mesh.indices.empty());
            // The loop below reads i + 1 and i + 2, so a leftover index would take it past the
            // end.
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            int inward = 0;
            int degenerate = 0;
            for (size_t i = 0; i < mesh.indices.size(); i += 3)
            {
                // Must come before the vertex lookups: a bad index ends the test here instead of
                // reading outside the array.
                ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}),
                          mesh.vertices.size());
                const auto& a = mesh.vertices[mesh.indices[i]];
                const auto& b = mesh.vertices[mesh.indices[i + 1]];
                const auto& c = mesh.vertices[mesh.indices[i + 2]];
                // The order of the corners sets the sign: (0,0,0), (1,0,0), (0,1,0) gives +Z, and
                // swapping the last two gives -Z.
                const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::length(face) < 1e-6f)
                {
                    // A cone's apex is one point: its side triangles meet there, which is fine
                    // as long as they are not the whole mesh.
                    ++degenerate;
                    // A zero face has a dot product of 0, which the test below would count as
                    // inward.
                    continue;
                }
                // Only the sign matters, so the three normals are summed without averaging.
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
        {MeshKind::Box, {1, 1, 1}},      {MeshKind::Sphere, {1, 1, 1}}, {MeshKind::Capsule, {1, 2, 1}},
        {MeshKind::Cylinder, {1, 2, 1}}, {MeshKind::Plane, {1, 0, 1}},  {MeshKind::Disc, {1, 0.02f, 1}},
        {MeshKind::Cone, {1, 1, 1}},
    };
    for (const Case& c : cases)
        for (int level = 0; level < DetailLevels::kInLibrary; ++level)
        {
            SCOPED_TRACE(testing::Message()
                         << "mesh kind " << static_cast<int>(c.kind) << ", level " << level);
            const engine::MeshData mesh = engine::BuildMesh(c.kind, DetailLevels::Detail(level));
            // Starts inside out so the first vertex sets both ends; a mesh with no vertices leaves
            // hi - lo hugely negative and fails the lower bound.
            glm::vec3 lo(1e9f);
            glm::vec3 hi(-1e9f);
            for (const auto& v : mesh.vertices)
            {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            // Round shapes are polygons, short of the true size across their flats
            // by as much as their cut strays from the curve.
            const float slack = DetailLevels::ErrorPixels(c.kind, level, glm::vec3(1.0f)) + 1e-3f;
            for (int axis = 0; axis < 3; ++axis)
            {
                // The upper bound stays tight because a polygon cut inside a circle can't exceed
                // it; a hexagon 1 across its corners is about 0.866 across its flats, which only
                // the lower bound has to allow.
                EXPECT_LE(hi[axis] - lo[axis], c.size[axis] + 1e-3f) << "axis " << axis;
                EXPECT_GE(hi[axis] - lo[axis], c.size[axis] - slack) << "axis " << axis;
            }
            // Centred on the origin.
            EXPECT_NEAR(hi.x + lo.x, 0.0f, slack);
            // hi + lo is twice the centre's offset, so this allows a shift of 0.0005.
            EXPECT_NEAR(hi.y + lo.y, 0.0f, 1e-3f);
            EXPECT_NEAR(hi.z + lo.z, 0.0f, slack);
        }
}

TEST(PrimitiveGeometry, CoarseCutsCostWhatACrowdCanAfford)
{
    struct Case
    {
        MeshKind kind;
        int level;
        size_t triangles;
    };
    // Exact counts, so a cheaper cut fails as well as a dearer one; a box has 12 triangles, two
    // for each of six faces, even at level 3.
    const Case cases[] = {
        {MeshKind::Sphere, 0, 528}, {MeshKind::Capsule, 0, 576}, {MeshKind::Cylinder, 0, 96},
        {MeshKind::Sphere, 2, 36},  {MeshKind::Capsule, 2, 48},  {MeshKind::Cylinder, 2, 24},
        {MeshKind::Sphere, 3, 8},   {MeshKind::Capsule, 3, 16},  {MeshKind::Box, 3, 12},
        {MeshKind::Disc, 0, 192},   {MeshKind::Disc, 3, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mesh kind " << static_cast<int>(c.kind) << ", level " << c.level);
        EXPECT_EQ(engine::BuildMesh(c.kind, DetailLevels::Detail(c.level)).indices.size() / 3, c.triangles);
    }
}

} // namespace
