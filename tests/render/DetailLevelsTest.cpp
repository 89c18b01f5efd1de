// The cut of a round shape follows its size on screen: the coarsest cut
// whose outline keeps within a pixel of the curve, never a needlessly fine one.
#include "engine/render/DetailLevels.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using engine::DetailLevels;
using engine::MeshKind;

TEST(DetailLevels, SmallShapesGetCoarseCutsAndCloseUpsTheFinest)
{
    struct Case
    {
        MeshKind kind;
        glm::vec3 radii; // pixels
        int level;
    };
    const Case cases[] = {
        {MeshKind::Sphere, glm::vec3(1.0f), 3},        // an eye in a crowd: an octahedron
        {MeshKind::Sphere, glm::vec3(6.0f), 2},        // a head in a crowd
        {MeshKind::Capsule, {7.0f, 4.6f, 4.6f}, 2},    // a torso in a crowd
        {MeshKind::Capsule, {2.6f, 4.7f, 2.6f}, 3},    // a leg in a crowd: thin, so coarser than...
        {MeshKind::Sphere, glm::vec3(4.7f), 2},        // ...a ball as tall as it
        {MeshKind::Sphere, glm::vec3(20.0f), 1},       //
        {MeshKind::Sphere, glm::vec3(60.0f), 0},       // the lobby's model
        {MeshKind::Sphere, glm::vec3(500.0f), 0},      // nothing finer than the finest
        {MeshKind::Cylinder, {6.0f, 100.0f, 6.0f}, 2}, // only round across: its length does not count
        {MeshKind::Disc, glm::vec3(12.0f), 3},         // twice the points around: a disc stays coarse longer
        {MeshKind::Disc, glm::vec3(20.0f), 2},         //
        {MeshKind::Box, glm::vec3(1000.0f), 0},        // not round: one mesh
        {MeshKind::Box, glm::vec3(0.5f), 0},           //
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mesh kind " << static_cast<int>(c.kind) << " at " << c.radii.x
                                        << ", " << c.radii.y << ", " << c.radii.z << " pixels");
        EXPECT_EQ(DetailLevels::For(c.kind, c.radii), c.level);
    }
}

TEST(DetailLevels, TheCutIsTheCoarsestThatKeepsWithinAPixel)
{
    for (MeshKind kind :
         {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Disc})
        for (float stretch : {1.0f, 0.5f, 3.0f})
        {
            int previous = DetailLevels::kCount - 1;
            for (float r = 0.25f; r < 400.0f; r *= 1.07f)
            {
                const glm::vec3 radii(r, r * stretch, r);
                SCOPED_TRACE(testing::Message() << "mesh kind " << static_cast<int>(kind) << " at " << r
                                                << " pixels, stretched " << stretch);
                const int level = DetailLevels::For(kind, radii);
                if (level > 0)
                {
                    EXPECT_LE(DetailLevels::ErrorPixels(kind, level, radii), DetailLevels::kTolerancePixels);
                }
                if (level < DetailLevels::kCount - 1)
                {
                    EXPECT_GT(DetailLevels::ErrorPixels(kind, level + 1, radii),
                              DetailLevels::kTolerancePixels);
                }
                // Growing never makes a shape coarser, so a growing figure never flickers back and forth.
                EXPECT_LE(level, previous);
                previous = level;
            }
        }
}

// A limb's length breathes with the walk: near a switch its cut must not flip
// back and forth with every step, and holding a cut must never let it stray.
TEST(DetailLevels, AShapeBreathingAcrossASwitchChangesItsCutOnce)
{
    for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder})
    {
        // Find where the crowd cut gives way to the next finer one as the shape grows.
        float r = 0.5f;
        while (DetailLevels::For(kind, glm::vec3(r)) > 2)
        {
            r *= 1.001f;
        }
        while (DetailLevels::For(kind, glm::vec3(r)) == 2)
        {
            r *= 1.001f;
        }
        ASSERT_EQ(DetailLevels::For(kind, glm::vec3(r)), 1);
        int held = -1;
        int changes = 0;
        int previous = DetailLevels::Settle(kind, glm::vec3(r), held);
        for (int step = 0; step < 200; ++step)
        {
            // Plus and minus a tenth around the switch, as a swinging arm does.
            const glm::vec3 radii(r * (1.0f + 0.1f * std::sin(static_cast<float>(step) * 0.7f)));
            held = DetailLevels::Settle(kind, radii, held);
            changes += held != previous;
            previous = held;
        }
        SCOPED_TRACE(testing::Message() << "mesh kind " << static_cast<int>(kind));
        EXPECT_LE(changes, 1);
        // Once well smaller it does go back to the crowd cut.
        EXPECT_EQ(DetailLevels::Settle(kind, glm::vec3(r * 0.5f), held), 2);
    }
}

TEST(DetailLevels, AHeldCutAlwaysKeepsWithinAPixel)
{
    for (MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Disc})
        for (int held = -1; held < DetailLevels::kCount; ++held)
            for (float r = 0.25f; r < 400.0f; r *= 1.1f)
            {
                SCOPED_TRACE(testing::Message() << "mesh kind " << static_cast<int>(kind) << " held at " << held
                                                << ", " << r << " pixels");
                const glm::vec3 radii(r, 2.0f * r, r);
                const int level = DetailLevels::Settle(kind, radii, held);
                if (level > 0) // nothing is finer than the finest
                {
                    EXPECT_LE(DetailLevels::ErrorPixels(kind, level, radii), DetailLevels::kTolerancePixels);
                }
                // Never finer than the shape needs by more than the band it is held in.
                EXPECT_GE(level, DetailLevels::Within(kind, radii, DetailLevels::kSettlePixels));
                if (held < 0)
                {
                    EXPECT_EQ(level, DetailLevels::For(kind, radii)); // nothing held: the coarsest that will do
                }
            }
}

// The widest gap between the polygon through `n` points of the ellipse (a cos t,
// b sin t) spaced evenly from t = 0 and the ellipse, measured point by point.
float MeasuredGap(float a, float b, int n)
{
    float widest = 0.0f;
    const float step = glm::two_pi<float>() / static_cast<float>(n);
    for (int k = 0; k < n; ++k)
    {
        const glm::vec2 p(a * std::cos(step * k), b * std::sin(step * k));
        const glm::vec2 q(a * std::cos(step * (k + 1)), b * std::sin(step * (k + 1)));
        const glm::vec2 normal = glm::normalize(glm::vec2(q.y - p.y, p.x - q.x));
        for (int i = 1; i < 200; ++i)
        {
            const float t = step * (static_cast<float>(k) + static_cast<float>(i) / 200.0f);
            const glm::vec2 e(a * std::cos(t), b * std::sin(t));
            widest = std::max(widest, std::abs(glm::dot(e - p, normal)));
        }
    }
    return widest;
}

TEST(DetailLevels, TheErrorIsTheGapBetweenTheCutAndTheCurve)
{
    for (int level = 0; level < DetailLevels::kInLibrary; ++level)
        for (const glm::vec2 axes : {glm::vec2(10.0f, 10.0f), glm::vec2(10.0f, 3.0f), glm::vec2(2.5f, 7.0f)})
        {
            SCOPED_TRACE(testing::Message()
                         << "level " << level << ", half-axes " << axes.x << " x " << axes.y);
            const int sides = DetailLevels::Detail(level).segments;
            // A cylinder's cross-section is the ellipse of its x and z half-axes.
            const float claimed =
                DetailLevels::ErrorPixels(MeshKind::Cylinder, level, {axes.x, 50.0f, axes.y});
            const float measured = MeasuredGap(axes.x, axes.y, sides);
            EXPECT_NEAR(claimed, measured, 0.02f * measured + 1e-4f);
        }
}

TEST(DetailLevels, RadiiAreTheShapesHalfAxesOnScreen)
{
    const float ppu = 30.0f;
    const glm::mat4 limb = glm::scale(glm::translate(glm::mat4(1.0f), {5, 1, 2}), {0.2f, 0.6f, 0.4f});
    const glm::vec3 expected = glm::vec3(0.1f, 0.3f, 0.2f) * ppu;
    // Turning a shape (after it is scaled) does not change its size; moving it neither.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), 1.1f, glm::vec3(0.3f, 1, 0.2f)) * limb;
    for (const glm::mat4& model : {limb, turned})
    {
        const glm::vec3 radii = DetailLevels::RadiiPixels(model, ppu);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(radii[axis], expected[axis], 1e-3f) << "axis " << axis;
        }
    }
}

} // namespace
