// Ways across the field: round a block, to the open side of a goal inside one, and none out of a
// closed pen; a long turned wall closed to its very ends; and one navigator searching again and
// again finds the ways a fresh one would.
#include "game/bot/BotNavigator.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace
{

using Block = game::BotView::Obstacle;

std::vector<Block> Pen(float half)
{
    return {{{0.0f, half}, {half, 0.5f}, 0.0f},
            {{0.0f, -half}, {half, 0.5f}, 0.0f},
            {{half, 0.0f}, {0.5f, half}, 0.0f},
            {{-half, 0.0f}, {0.5f, half}, 0.0f}};
}

TEST(BotNavigatorTest, TheWayRoundABlockIsLongerThanTheStraightLineAndStepsAside)
{
    game::BotNavigator navigator;
    std::vector<Block> blocks = Pen(12.0f);
    blocks.push_back({{0.0f, 0.0f}, {3.0f, 0.5f}, 0.0f});
    navigator.See(blocks, {});
    const glm::vec2 from{0.0f, -3.0f};
    const glm::vec2 to{0.0f, 3.0f};
    const std::optional<float> length = navigator.PathLength(from, to);
    ASSERT_TRUE(length);
    EXPECT_GT(*length, 8.0f) << "round the ends of a six-wide block";
    const std::optional<glm::vec2> step = navigator.NextStep(from, to);
    ASSERT_TRUE(step);
    EXPECT_GT(std::abs(step->x), 2.5f) << "the first straight run heads for an end of the block";
}

TEST(BotNavigatorTest, ATurnedBlockIsClosedWhereItLiesNotWhereItWouldUnturned)
{
    game::BotNavigator navigator;
    std::vector<Block> blocks = Pen(12.0f);
    blocks.push_back({{0.0f, 0.0f}, {4.0f, 0.5f}, 1.5707963f}); // a quarter turn: lies north to south
    navigator.See(blocks, {});
    EXPECT_FALSE(navigator.IsOpen({0.0f, 3.0f}));
    EXPECT_TRUE(navigator.IsOpen({3.0f, 0.0f}));
}

TEST(BotNavigatorTest, AGoalInsideABlockIsReachedAtItsOpenSide)
{
    game::BotNavigator navigator;
    std::vector<Block> blocks = Pen(12.0f);
    blocks.push_back({{5.0f, 0.0f}, {0.6f, 0.4f}, 0.0f}); // a chest's body
    navigator.See(blocks, {});
    const std::optional<float> length = navigator.PathLength({0.0f, 0.0f}, {5.0f, 0.0f});
    ASSERT_TRUE(length);
    EXPECT_LT(*length, 5.0f);
}

TEST(BotNavigatorTest, ThereIsNoWayOutOfAClosedPen)
{
    game::BotNavigator navigator;
    std::vector<Block> blocks = Pen(12.0f);
    const std::vector<Block> inner = Pen(3.0f);
    blocks.insert(blocks.end(), inner.begin(), inner.end());
    navigator.See(blocks, {});
    EXPECT_FALSE(navigator.NextStep({0.0f, 0.0f}, {8.0f, 8.0f}));
    EXPECT_FALSE(navigator.PathLength({0.0f, 0.0f}, {8.0f, 8.0f}));
}

TEST(BotNavigatorTest, ALongTurnedWallIsClosedToItsEndsAndOpenPastThem)
{
    game::BotNavigator navigator;
    std::vector<Block> blocks = Pen(14.0f);
    blocks.push_back({{0.0f, 0.0f}, {9.0f, 0.5f}, 0.7853982f}); // an eighth turn: lies south-west to north-east
    navigator.See(blocks, {});
    const glm::vec2 along = glm::normalize(glm::vec2(1.0f, 1.0f));
    for (const float sign : {1.0f, -1.0f})
    {
        for (const float d : {0.0f, 4.5f, 8.9f})
        {
            EXPECT_FALSE(navigator.IsOpen(along * d * sign)) << d * sign << " along the wall";
        }
        // Past the end by more than the clearance and half a cell's diagonal.
        EXPECT_TRUE(navigator.IsOpen(along * 10.0f * sign)) << 10.0f * sign << " along the wall";
    }
}

TEST(BotNavigatorTest, OneNavigatorFindsTheWaysAFreshOneFindsSearchAfterSearch)
{
    struct Case
    {
        glm::vec2 from;
        glm::vec2 to;
        bool inner; // the small pen at the middle is up
    };
    // Failed searches (into the small pen) between good ones, and the blocks changed in between,
    // so what one search left behind would show in the next.
    const std::vector<Case> cases = {
        {{-8.0f, -8.0f}, {8.0f, 8.0f}, false}, {{0.0f, 0.0f}, {8.0f, -8.0f}, true},
        {{-8.0f, 8.0f}, {8.0f, -8.0f}, true},  {{8.0f, 8.0f}, {0.0f, 0.0f}, true},
        {{-8.0f, -8.0f}, {8.0f, 8.0f}, true},  {{8.0f, -8.0f}, {-8.0f, 8.0f}, false},
        {{-8.0f, -8.0f}, {8.0f, 8.0f}, false},
    };
    const auto field = [](bool inner)
    {
        std::vector<Block> blocks = Pen(12.0f);
        blocks.push_back({{0.0f, 6.0f}, {5.0f, 0.5f}, 0.0f});
        blocks.push_back({{-5.0f, -3.0f}, {0.5f, 4.0f}, 0.3f});
        if (inner)
        {
            const std::vector<Block> pen = Pen(2.0f);
            blocks.insert(blocks.end(), pen.begin(), pen.end());
        }
        return blocks;
    };
    const std::vector<game::BotView::Area> hazards = {{{4.0f, -2.0f}, 2.0f}};
    game::BotNavigator reused;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << " to " << c.to.x << ","
                                        << c.to.y << (c.inner ? " with the small pen" : ""));
        game::BotNavigator fresh;
        fresh.See(field(c.inner), hazards);
        reused.See(field(c.inner), hazards);
        const std::optional<float> expected = fresh.PathLength(c.from, c.to);
        const std::optional<float> length = reused.PathLength(c.from, c.to);
        ASSERT_EQ(length.has_value(), expected.has_value());
        if (expected)
        {
            EXPECT_EQ(*length, *expected);
        }
        const std::optional<glm::vec2> expectedStep = fresh.NextStep(c.from, c.to);
        const std::optional<glm::vec2> step = reused.NextStep(c.from, c.to);
        ASSERT_EQ(step.has_value(), expectedStep.has_value());
        if (expectedStep)
        {
            EXPECT_EQ(*step, *expectedStep);
        }
    }
}

} // namespace
