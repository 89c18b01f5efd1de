// Ways across the field: round a block, to the open side of a goal inside one, and none out of a
// closed pen.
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

} // namespace
