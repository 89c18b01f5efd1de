// The verdict banner giving way to the results: on its timer, or at once on a tap, and never twice.
#include "ResultsTestSupport.h"

#include "game/match/EndGamePopup.h"
#include "game/match/LosePopup.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

TEST(EndGamePopupTest, TheBannerGivesWayToOneResultsPopupOnItsTimerOrAtOnceOnATap)
{
    struct Case
    {
        const char* name;
        std::optional<double> tapAfter; // seconds after the banner came up
        double switchesAfter;
    };
    // The shipped banner waits 2.5 seconds.
    const Case cases[] = {
        {"no tap", std::nullopt, 2.5},
        {"a tap before the timer", 0.5, 0.5},
        {"two taps in one frame", 1.0, 1.0},
    };
    ResultsDevice device;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.Open();
        ASSERT_TRUE(device.RunToVerdict());
        ASSERT_EQ(device.OnCanvas("LosePopup"), 1) << "no badge, so a defeat";
        LosePopup* banner = device.world->FindByPath("Canvas/LosePopup")->GetComponent<LosePopup>();
        EXPECT_EQ(banner->timeToOpenInfo, 2.5f);
        const double shownAt = device.world->Time().Now();

        if (c.tapAfter)
        {
            device.world->RunFor(*c.tapAfter - 0.01);
            EXPECT_EQ(device.Info(), nullptr) << "not before the tap";
            EXPECT_TRUE(device.Click("Canvas/LosePopup"));
            if (std::string(c.name) == "two taps in one frame")
            {
                banner->ShowInfo();
            }
        }
        ASSERT_TRUE(device.RunToResults());
        EXPECT_NEAR(device.world->Time().Now() - shownAt, c.switchesAfter, 0.05);
        // Well past the timer: a tap must have cancelled it.
        device.world->RunFor(4.0);
        EXPECT_EQ(device.OnCanvas("EndGameInfoPopup"), 1);
        EXPECT_EQ(device.OnCanvas("LosePopup"), 0) << "the banner has gone";
    }
}

TEST(EndGamePopupTest, TheVerdictPicksTheVictoryOrTheDefeatBanner)
{
    ResultsDevice device;
    device.Open();
    device.match->CollectedBadges.Set(1); // the scene's minimum to win
    ASSERT_TRUE(device.RunToVerdict());
    EXPECT_EQ(device.OnCanvas("WinPopup"), 1);
    EXPECT_EQ(device.OnCanvas("LosePopup"), 0);
    ASSERT_TRUE(device.RunToResults());
    EXPECT_EQ(device.OnCanvas("WinPopup"), 0);
}

} // namespace
} // namespace game::test
