// The match's pause on the shipped map: every way in (back, the HUD's button, the window losing the
// focus) stops the match's time until the way out; leaving asks once and is then the match's
// verdict as a defeat, saved like any verdict and followed by the defeat's results; closing the app
// in a match saves the same defeat; once the verdict is in nothing pauses.
#include "game/GameSetup.h"
#include "game/match/EndGameInfoPopup.h"
#include "game/match/InGameTimer.h"
#include "game/match/MatchPause.h"
#include "game/match/PausePopup.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/TutorialStep.h"
#include "game/progress/GameStateService.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/core/Preferences.h"
#include "engine/input/Joystick.h"
#include "engine/input/UiDriver.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace
{

using game::StarBadgeGameMechanic;

constexpr const char* kPauseButton = "Pause/Button";
constexpr const char* kLeaveMatch = "Pause/PausePopup/Menu/LeaveButton";
constexpr const char* kResume = "Pause/PausePopup/Menu/ResumeButton";
constexpr const char* kLeave = "Pause/PausePopup/Question/LeaveButton";

class MatchPauseTest : public ::testing::Test
{
  public:
    // The shipped map a few seconds into its countdown, the tutorial seen, 10 stars in store, the
    // hero walking north.
    void Open()
    {
        world = std::make_unique<engine::World>();
        game::InstallGame(*world);
        world->Prefs().SetInt(StarBadgeGameMechanic::TutorialKey, 1);
        ASSERT_TRUE(world->LoadScene("Game"));
        match = world->FindFirst<StarBadgeGameMechanic>();
        pause = world->FindFirst<game::MatchPause>();
        ASSERT_TRUE(match && pause);
        store = match->gameStateService.Get();
        ASSERT_NE(store, nullptr);
        store->TotalStarCount().Set(10);
        world->RunFor(static_cast<double>(match->startDelay) + 3.0);
        ASSERT_TRUE(match->GameStarted());
        const game::PlayerSpawner* spawner = match->playerSpawner.Get();
        ASSERT_TRUE(spawner && spawner->creature);
        hero = spawner->creature;
        spawner->joystick->SetAxes(0.0f, 1.0f);
        driver = std::make_unique<engine::UiDriver>(*world);
    }

    engine::UiInput& Input() { return *world->GetSystem<engine::UiInput>(); }
    double Clock() const { return world->FindFirst<game::InGameTimer>()->InGameTime.Value(); }
    std::string Countdown() const { return match->timerLabel->text; }

    // The star total in the progress document as stored.
    int StoredStars()
    {
        const nlohmann::json document =
            nlohmann::json::parse(world->Prefs().GetString(game::GameStateService::ProgressKey, "{}"));
        return document.value("TotalStarCount", -1000);
    }

    std::unique_ptr<engine::World> world;
    StarBadgeGameMechanic* match = nullptr;
    game::MatchPause* pause = nullptr;
    game::GameStateService* store = nullptr;
    engine::Ref<engine::SceneObject> hero;
    std::unique_ptr<engine::UiDriver> driver;
};

TEST_F(MatchPauseTest, EveryWayInStopsTheMatchUntilTheWayOut)
{
    struct Case
    {
        const char* name;
        std::function<void(MatchPauseTest&)> in;
        std::function<void(MatchPauseTest&)> out;
    };
    const Case cases[] = {
        {"back, then back", [](MatchPauseTest& t) { t.Input().Back(); },
         [](MatchPauseTest& t) { t.Input().Back(); }},
        {"the pause button, then Resume", [](MatchPauseTest& t) { EXPECT_TRUE(t.driver->Click(kPauseButton)); },
         [](MatchPauseTest& t) { EXPECT_TRUE(t.driver->Click(kResume)); }},
        {"the focus lost, then Enter", [](MatchPauseTest& t) { t.Input().FocusLost(); },
         [](MatchPauseTest& t) { EXPECT_TRUE(t.Input().PressDefaultButton()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open();
        c.in(*this);
        ASSERT_TRUE(pause->IsPaused());
        ASSERT_TRUE(driver->IsActive("Pause/PausePopup/Menu"));
        const double now = world->Time().Now();
        const double clock = Clock();
        const std::string countdown = Countdown();
        const glm::vec3 at = hero->GetTransform().Position();
        const size_t objects = world->FindAll<engine::SceneObject>().size();

        world->RunFrames(300);

        EXPECT_EQ(world->Time().Now(), now);
        EXPECT_EQ(Clock(), clock);
        EXPECT_EQ(Countdown(), countdown);
        EXPECT_EQ(hero->GetTransform().Position(), at) << "the stick is still pushed";
        EXPECT_EQ(world->FindAll<engine::SceneObject>().size(), objects) << "no spawner made anything";
        EXPECT_FALSE(match->HasVerdict());

        c.out(*this);
        EXPECT_FALSE(pause->IsPaused());
        EXPECT_EQ(world->FindFirst<game::PausePopup>(), nullptr);
        world->RunFor(2.0);
        EXPECT_GT(world->Time().Now(), now + 1.9);
        EXPECT_NE(Countdown(), countdown);
        EXPECT_NE(hero->GetTransform().Position(), at);
    }
}

// Leave match asks first (back answers "stay"); the answer is the verdict now, a defeat whatever the
// badges, its star change stored as every verdict's is, and the defeat's results follow.
TEST_F(MatchPauseTest, LeavingAsksOnceThenCountsAsADefeat)
{
    struct Case
    {
        int badges;
        int starsAfter; // 10 + the change the badges give: -3 without one, else badges + bonus
        bool byEnter;
    };
    for (const Case& c : {Case{0, 7, false}, Case{6, 20, true}})
    {
        SCOPED_TRACE(c.badges);
        Open();
        match->CollectedBadges.Set(c.badges);
        ASSERT_TRUE(driver->Click(kPauseButton));
        ASSERT_TRUE(driver->Click(kLeaveMatch));
        EXPECT_TRUE(driver->IsActive("Pause/PausePopup/Question"));
        EXPECT_FALSE(match->HasVerdict()) << "asked, not yet answered";
        world->RunFrames(40);
        Input().Back();
        EXPECT_TRUE(pause->IsPaused());
        EXPECT_TRUE(driver->IsActive("Pause/PausePopup/Menu"));
        ASSERT_TRUE(driver->Click(kLeaveMatch));
        if (c.byEnter)
        {
            EXPECT_FALSE(Input().PressDefaultButton()) << "the key was meant for the menu";
            world->RunFrames(40); // the question in sight for more than half a second
            ASSERT_TRUE(Input().PressDefaultButton());
        }
        else
        {
            ASSERT_TRUE(driver->Click(kLeave));
        }

        EXPECT_TRUE(match->HasVerdict());
        EXPECT_TRUE(match->Forfeited());
        EXPECT_FALSE(pause->IsPaused());
        EXPECT_EQ(world->Time().TimeScale(), 1.0);
        EXPECT_EQ(store->TotalStarCount().Value(), c.starsAfter);
        EXPECT_EQ(match->VerdictStarChange(), c.starsAfter - 10);
        EXPECT_TRUE(driver->IsActive("Canvas/LosePopup")) << "a defeat's banner, whatever the badges";
        world->RunFrames(1);
        EXPECT_EQ(StoredStars(), c.starsAfter);
        world->RunFor(4.0);
        EXPECT_NE(world->FindFirst<game::EndGameInfoPopup>(), nullptr) << "the results follow the banner";
        EXPECT_FALSE(driver->IsActive(kPauseButton));
    }
}

TEST_F(MatchPauseTest, ClosingTheAppInAMatchSavesTheDefeatFirst)
{
    for (bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "paused" : "playing");
        Open();
        if (paused)
        {
            Input().FocusLost();
            ASSERT_TRUE(pause->IsPaused());
        }
        Input().Closing();
        world->RunFrames(1); // the front end's last frame
        EXPECT_TRUE(match->Forfeited());
        EXPECT_EQ(StoredStars(), 7);
        EXPECT_EQ(world->Time().TimeScale(), 1.0);
        EXPECT_EQ(world->FindFirst<game::PausePopup>(), nullptr);
    }
}

// After a verdict by time nothing pauses any more, and closing changes nothing stored.
TEST_F(MatchPauseTest, OnceTheVerdictIsInNothingPauses)
{
    Open();
    match->maxTime = 1;
    world->RunFor(1.0);
    ASSERT_TRUE(match->HasVerdict());
    ASSERT_FALSE(match->Forfeited());
    world->RunFrames(1);
    const int stored = StoredStars();
    EXPECT_FALSE(driver->IsActive(kPauseButton));

    Input().FocusLost();
    EXPECT_FALSE(pause->IsPaused());
    Input().Closing();
    world->RunFrames(1);
    EXPECT_FALSE(match->Forfeited());
    EXPECT_EQ(StoredStars(), stored);
    // Left to the results (or, with none of theirs taking it, home: the scene goes at the frame's end).
    Input().Back();
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_EQ(world->Time().TimeScale(), 1.0);
}

// The first match's tutorial is a panel of the match's own; a pause over it draws over it and takes
// the back key first, and the tutorial is still there when the match resumes.
TEST_F(MatchPauseTest, APauseOverTheTutorialTakesBackFirst)
{
    world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    ASSERT_TRUE(world->LoadScene("Game"));
    match = world->FindFirst<StarBadgeGameMechanic>();
    pause = world->FindFirst<game::MatchPause>();
    world->RunFor(static_cast<double>(match->startDelay) + 0.5);
    ASSERT_NE(world->FindFirst<game::TutorialStep>(), nullptr);

    Input().FocusLost();
    ASSERT_TRUE(pause->IsPaused());
    world->RunFrames(40);
    EXPECT_TRUE(Input().Back());
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_NE(world->FindFirst<game::TutorialStep>(), nullptr);
}

} // namespace
