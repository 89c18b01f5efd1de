// The game's clock: one that runs with its world reads the moment it was given plus the world's
// unscaled game time, so the dates a run reads depend on its frames and not on how fast they play.
#include "game/progress/LocalClock.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using namespace std::chrono_literals;

game::DateTime Moment(const char* text)
{
    const std::optional<game::DateTime> moment = game::ParseDateTime(text);
    EXPECT_TRUE(moment) << text;
    return moment.value_or(game::DateTime());
}

TEST(LocalClockTest, AClockWithItsWorldRunsOnWithUnscaledGameTimeFromWhenItWasSet)
{
    engine::World world(engine::WorldSettings{.deterministic = true});
    world.RunFrames(30); // a clock added mid-run counts from then, not from the world's start
    const game::DateTime start = Moment("2024-03-05T23:59:00Z");
    game::LocalClock& clock = world.AddSystem<game::LocalClock>(world, start);
    EXPECT_EQ(game::LocalClock::Now(world), start);

    world.SetTimeScale(0.5); // slow motion does not slow the day
    world.RunFrames(60 * 90);
    EXPECT_EQ(clock.Current(), start + 90s) << "ninety seconds of frames, past midnight";

    const game::DateTime later = Moment("2024-03-07T08:00:00Z");
    clock.Set(later);
    EXPECT_EQ(clock.Current(), later);
    world.RunFrames(60);
    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(game::LocalClock::Now(world), later + 1s + std::chrono::hours(24));
}

TEST(LocalClockTest, AClockWithoutItsWorldStandsStill)
{
    engine::World world(engine::WorldSettings{.deterministic = true});
    const game::DateTime start = Moment("2024-03-05T12:00:00+01:00");
    world.AddSystem<game::LocalClock>(start);
    world.RunFrames(600);
    EXPECT_EQ(game::LocalClock::Now(world), start);
}

} // namespace
