/*
 * Checks the points CircleRender gives the LineRenderer on its object, and when it replaces them.
 * A Ring sets the fields, enters the world and runs one frame; a later change of radius needs
 * another frame to show.
 */
#include "CombatTestSupport.h"

#include "game/combat/CircleRender.h"

#include "engine/view/LineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using combattest::Stage;

struct Ring
{
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    engine::LineRenderer* line = nullptr;
    game::CircleRender* ring = nullptr;

    Ring(int segments, float radius)
    {
        Stage stage(*world);
        engine::SceneObject& object = stage.Add("Ring");
        line = &object.AddComponent<engine::LineRenderer>();
        ring = &object.AddComponent<game::CircleRender>();
        ring->segments = segments;
        ring->radius = radius;
        stage.Go();
        world->RunFrames(1);
    }
};

void ExpectPoints(const std::vector<glm::vec3>& actual, const std::vector<glm::vec3>& expected)
{
    // Leaves the helper on a size mismatch, so the loop cannot read past the end of the shorter
    // list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f);
    }
}

TEST(CircleRenderTest, FourSegmentsOfRadiusTwoGoRoundFromTheTop)
{
    Ring ring(4, 2.0f);
    // Four segments are 90 degrees apart and run clockwise; the top point is not repeated at the
    // end.
    ExpectPoints(ring.line->points, {{0, 2, 0}, {2, 0, 0}, {0, -2, 0}, {-2, 0, 0}});
}

TEST(CircleRenderTest, TheRingIsRedrawnOnlyOnceTheRadiusMovedByMoreThanATenth)
{
    struct Case
    {
        float newRadius;
        float drawnAfter;
    };
    // A change of 0.1 either way keeps the drawing at 2.0, and 0.11 replaces it.
    const std::vector<Case> cases = {{2.1f, 2.0f}, {1.9f, 2.0f}, {2.11f, 2.11f}, {1.89f, 1.89f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.newRadius);
        Ring ring(4, 2.0f);
        ring.ring->radius = c.newRadius;
        ring.world->RunFrames(1);
        EXPECT_FLOAT_EQ(ring.ring->DrawnRadius(), c.drawnAfter);
        EXPECT_NEAR(ring.line->points[0].y, c.drawnAfter, 1e-5f);
    }
}

TEST(CircleRenderTest, SmallStepsAddUpToARedrawAgainstTheLastDrawing)
{
    Ring ring(4, 2.0f);
    // 2.06 is within a tenth of the drawn 2.0 and is skipped; 2.12 is only 0.06 further on but
    // 0.12 from the drawing, so it redraws.
    for (float radius : {2.06f, 2.12f})
    {
        ring.ring->radius = radius;
        ring.world->RunFrames(1);
    }
    EXPECT_FLOAT_EQ(ring.ring->DrawnRadius(), 2.12f);
}

TEST(CircleRenderTest, ARingWithoutSegmentsDrawsNothing)
{
    Ring ring(0, 2.0f);
    EXPECT_TRUE(ring.line->points.empty());
}

} // namespace
