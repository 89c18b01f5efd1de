// Frame pacing on a clock the test owns: how long the pacer sleeps after each
// frame, for caps, vsync that waits and vsync that does not.
#include "engine/render/FramePacer.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{

using engine::FramePacer;

// A clock that only moves when a frame works or the pacer sleeps.
struct FakeTime
{
    double now = 1000.0;
    std::vector<double> sleeps;

    FramePacer Pacer(std::optional<int> fps, bool vsync, double refreshRate = 60.0)
    {
        return FramePacer(
            fps, vsync, refreshRate, [this] { return now; },
            [this](double seconds)
            {
                sleeps.push_back(seconds);
                now += seconds;
            });
    }
    // A frame that takes `work` seconds, then the pacer's wait.
    void Frame(FramePacer& pacer, double work)
    {
        now += work;
        pacer.FrameDone();
    }
};

TEST(FramePacer, TheDefaultsFollowVsyncOrCapAt60AndAnAskedCapReplacesBoth)
{
    struct Case
    {
        std::optional<int> fps;
        bool vsyncTaken;
        bool wantsVsync;
        bool followsVsync;
        double cap;
    };
    const Case cases[] = {
        {std::nullopt, true, true, true, 0.0},    // vsync where the driver offers it
        {std::nullopt, false, true, false, 60.0}, // else 60 a second
        {30, false, false, false, 30.0},          // --fps 30
        {144, true, false, false, 144.0},         // an asked cap wins even if vsync were on
        {0, false, false, false, 0.0},            // --fps 0: uncapped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "fps " << (c.fps ? std::to_string(*c.fps) : "none") << ", vsync " << c.vsyncTaken);
        FakeTime time;
        FramePacer pacer = time.Pacer(c.fps, c.vsyncTaken);
        EXPECT_EQ(FramePacer::WantsVsync(c.fps), c.wantsVsync);
        EXPECT_EQ(pacer.FollowsVsync(), c.followsVsync);
        EXPECT_DOUBLE_EQ(pacer.Cap(), c.cap);
    }
}

TEST(FramePacer, ACapHoldsFastFramesToItsRate)
{
    for (int cap : {60, 30, 144})
    {
        SCOPED_TRACE(testing::Message() << cap << " frames a second");
        FakeTime time;
        FramePacer pacer = time.Pacer(cap, false);
        const double start = time.now;
        const int frames = 3 * cap;
        for (int i = 0; i < frames; ++i)
        {
            time.Frame(pacer, 0.004);
        }
        // Three seconds of frames take three seconds, each frame's wait the rest of its period.
        EXPECT_NEAR(time.now - start, 3.0, 1.0 / cap);
        ASSERT_EQ(time.sleeps.size(), static_cast<size_t>(frames));
        for (double s : time.sleeps)
        {
            EXPECT_NEAR(s, 1.0 / cap - 0.004, 1e-9);
        }
    }
}

TEST(FramePacer, FramesSlowerThanTheCapAreNotHeldBack)
{
    FakeTime time;
    FramePacer pacer = time.Pacer(60, false);
    for (int i = 0; i < 30; ++i)
    {
        time.Frame(pacer, 0.025);
    }
    EXPECT_TRUE(time.sleeps.empty());
}

TEST(FramePacer, AFrameThatRanLateShortensTheNextWaitSoTheRateHolds)
{
    FakeTime time;
    FramePacer pacer = time.Pacer(50, false); // 20 ms a frame
    const double start = time.now;
    time.Frame(pacer, 0.005); // waits to 20 ms
    time.Frame(pacer, 0.030); // ends at 50 ms, 10 ms past its due time: no wait
    time.Frame(pacer, 0.002); // ends at 52 ms: waits only to 60 ms, back on the 20 ms beat
    ASSERT_EQ(time.sleeps.size(), 2u);
    EXPECT_NEAR(time.sleeps[1], 0.008, 1e-9);
    EXPECT_NEAR(time.now - start, 0.060, 1e-9);
}

TEST(FramePacer, AfterAStallTheFramesAreSpacedAgainNotRushed)
{
    FakeTime time;
    FramePacer pacer = time.Pacer(60, false);
    time.Frame(pacer, 0.005);
    time.sleeps.clear();
    time.Frame(pacer, 0.300); // a scene load
    EXPECT_TRUE(time.sleeps.empty());
    for (int i = 0; i < 5; ++i)
    {
        time.Frame(pacer, 0.002);
    }
    // Each of the frames after it gets its full period, none comes out at once to catch up.
    ASSERT_EQ(time.sleeps.size(), 5u);
    for (double s : time.sleeps)
    {
        EXPECT_NEAR(s, 1.0 / 60 - 0.002, 1e-9);
    }
}

TEST(FramePacer, UncappedNeverWaits)
{
    FakeTime time;
    FramePacer pacer = time.Pacer(0, false);
    for (int i = 0; i < 100; ++i)
    {
        time.Frame(pacer, 0.001);
    }
    EXPECT_TRUE(time.sleeps.empty());
}

TEST(FramePacer, VsyncThatWaitsIsLeftToDoTheWaiting)
{
    FakeTime time;
    FramePacer pacer = time.Pacer(std::nullopt, true, 60.0);
    for (int i = 0; i < 200; ++i)
    {
        time.Frame(pacer, 1.0 / 60); // the swap returns at the display's refresh
    }
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_TRUE(pacer.FollowsVsync());
}

TEST(FramePacer, VsyncThatDoesNotWaitFallsBackToTheDisplaysRate)
{
    struct Case
    {
        double refreshRate;
        double cap;
    };
    for (const Case& c : {Case{60.0, 60.0}, Case{144.0, 144.0}, Case{0.0, 60.0}})
    {
        SCOPED_TRACE(testing::Message() << "display at " << c.refreshRate << " Hz");
        FakeTime time;
        FramePacer pacer = time.Pacer(std::nullopt, true, c.refreshRate);
        engine::LogCapture log;
        // A few slow frames (a scene load) among them do not hide a swap that never waits.
        for (int i = 0; i < FramePacer::kVsyncWatch + 1; ++i)
        {
            time.Frame(pacer, i % 6 == 0 ? 0.1 : 0.002);
        }
        EXPECT_FALSE(pacer.FollowsVsync());
        EXPECT_DOUBLE_EQ(pacer.Cap(), c.cap);
        EXPECT_TRUE(log.Contains("Vsync does not hold frames back"));
        EXPECT_TRUE(time.sleeps.empty()); // nothing slept while it was watching
        for (int i = 0; i < 10; ++i)
        {
            time.Frame(pacer, 0.002);
        }
        ASSERT_EQ(time.sleeps.size(), 10u);
        EXPECT_NEAR(time.sleeps.back(), 1.0 / c.cap - 0.002, 1e-9);
    }
}

} // namespace
