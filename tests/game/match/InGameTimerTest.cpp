// The match clock: 0 from its creation, then about one value a second in game time, never one
// between 0 and 1, and still while time stands still.
#include "../combat/CombatTestSupport.h"

#include "game/match/InGameTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using game::InGameTimer;

TEST(InGameTimerTest, HoldsZeroFromItsCreationBeforeItHasStarted)
{
    auto world = combattest::NewWorld();
    world->RunFor(3.0); // the clock counts from its own start, not from the world's
    InGameTimer& clock = world->CreateObject("Clock").AddComponent<InGameTimer>();
    EXPECT_FALSE(clock.HasStarted());
    std::vector<float> seen;
    engine::Subscription watch = clock.InGameTime.Subscribe([&](float t) { seen.push_back(t); });
    EXPECT_EQ(seen, std::vector<float>{0.0f});
    world->RunFor(0.9);
    EXPECT_EQ(seen, std::vector<float>{0.0f});
    world->RunFor(0.2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GE(seen[1], 1.0f);
    EXPECT_LT(seen[1], 1.1f);
}

TEST(InGameTimerTest, PublishesInStepsOfAtLeastASecondOfGameTime)
{
    auto world = combattest::NewWorld();
    InGameTimer& clock = world->CreateObject("Clock").AddComponent<InGameTimer>();
    std::vector<float> seen;
    engine::Subscription watch = clock.InGameTime.Subscribe([&](float t) { seen.push_back(t); });
    world->StepWith(0.0); // the start
    world->RunFor(3.05);
    ASSERT_EQ(seen.size(), 4u); // 0, then about 1, 2 and 3
    for (size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_GE(seen[i] - seen[i - 1], 1.0f) << i;
        EXPECT_LT(seen[i] - seen[i - 1], 1.1f) << i;
    }

    // A long frame moves the value in one step.
    const float before = clock.InGameTime.Value();
    world->StepWith(2.5);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_NEAR(clock.InGameTime.Value() - before, 2.5f, 0.1f);

    // Stopped time stops the clock.
    world->SetTimeScale(0.0);
    const float stopped = clock.InGameTime.Value();
    world->RunFor(5.0);
    EXPECT_EQ(clock.InGameTime.Value(), stopped);
    EXPECT_EQ(seen.size(), 5u);
}

} // namespace
