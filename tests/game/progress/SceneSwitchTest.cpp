/*
 * Switches scenes in a running game and checks what outlives the switch: the kept loading screen,
 * the saved progress, and the lobby itself when the target cannot be loaded. A test takes
 * references to the objects it follows, calls SceneSwitch::Start and then steps the frames by
 * hand. The first frame carries out the load; the second finishes the switch and removes the fresh
 * lobby's spare loading screen. Whether the scene was really replaced is judged by the old
 * GameStateService being gone.
 */
#include "StartupTestSupport.h"

#include "game/progress/GameStateService.h"
#include "game/progress/LoadingScreen.h"
#include "game/progress/RunStartup.h"
#include "game/progress/SceneSwitch.h"

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

using namespace game;
using game::test::GameDevice;

namespace
{

// A game started the way the app starts it, one frame in: the lobby is open and its loading screen
// has started (and so is the one kept across loads).
class SceneSwitchTest : public ::testing::Test
{
  protected:
    // The world is built from the device, so the device has to stay declared before it.
    SceneSwitchTest() : world(device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true}))
    {
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // failed startup is only recorded here.
        EXPECT_EQ(RunStartup(*world), 0);
        world->RunFrames(1);
    }

    // Looked up again on each call, because a switch replaces the store along with the lobby. A
    // pointer taken earlier must not be used after the switch.
    GameStateService* Store() const { return world->FindFirst<GameStateService>(); }

    // Null when no loading screen is kept, as after the screen has been destroyed, so a test that
    // may be in that state has to check first.
    engine::SceneObject* KeptPanel() const
    {
        LoadingScreen* screen = LoadingScreen::Instance(*world);
        return screen ? screen->loadingPanel.Get() : nullptr;
    }

    GameDevice device;
    std::unique_ptr<engine::World> world;
};

TEST_F(SceneSwitchTest, TheLobbysLoadingScreenIsKeptAcrossLoadsAndHidden)
{
    LoadingScreen* screen = LoadingScreen::Instance(*world);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(world->FindAll<LoadingScreen>(true).size(), 1u);
    EXPECT_NE(screen->Object().GetScene(), world->ActiveScene()) << "moved out of the lobby scene";
    ASSERT_NE(KeptPanel(), nullptr);
    EXPECT_FALSE(KeptPanel()->ActiveSelf());
}

TEST_F(SceneSwitchTest, ReturningToTheLobbyLeavesExactlyOneLoadingScreen)
{
    // A Ref can be asked whether its object is still alive, which a plain pointer could not answer
    // after the load.
    engine::Ref<LoadingScreen> kept(*LoadingScreen::Instance(*world));
    // The second round starts from a lobby that was itself reached by a switch, so it shows that
    // spare screens do not pile up.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        engine::Ref<GameStateService> oldStore(*Store());
        SceneSwitch::Start(*world, "Lobby");
        world->RunFrames(1);
        EXPECT_FALSE(oldStore.IsAlive()) << "the lobby was loaded afresh";
        EXPECT_EQ(world->FindAll<LoadingScreen>(true).size(), 2u) << "the fresh copy has not started yet";
        world->RunFrames(1);

        const auto screens = world->FindAll<LoadingScreen>(true);
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens.front(), kept.Get()) << "the screen brought over stays, the fresh copy went";
        EXPECT_EQ(LoadingScreen::Instance(*world), kept.Get());
    }
}

TEST_F(SceneSwitchTest, ThePanelShowsOnlyBetweenTheStartAndTheEndOfASwitch)
{
    engine::Ref<engine::SceneObject> panel(*KeptPanel());
    // The panel must start hidden, or seeing it active after the start would prove nothing.
    ASSERT_FALSE(panel->ActiveSelf());
    // Lobby to Lobby: the scene's name cannot tell whether the switch happened, its store can.
    engine::Ref<GameStateService> oldStore(*Store());

    SceneSwitch::Start(*world, "Lobby");
    EXPECT_TRUE(panel->ActiveSelf()) << "shown before the load starts";

    // The state after each frame is collected and compared as one sequence, so a failure shows
    // when the panel changed and not just that it did.
    std::vector<bool> shown;
    std::vector<bool> oldSceneAlive;
    for (int frame = 0; frame < 4; ++frame)
    {
        world->RunFrames(1);
        shown.push_back(panel->ActiveSelf());
        oldSceneAlive.push_back(oldStore.IsAlive());
        for (LoadingScreen* screen : world->FindAll<LoadingScreen>(true))
        {
            if (screen != LoadingScreen::Instance(*world))
            {
                EXPECT_FALSE(screen->loadingPanel->ActiveSelf()) << "the fresh copy never shows";
            }
        }
    }
    // Frame 1 ends with the load; frame 2 resumes the switch, which hides the panel.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(oldSceneAlive, (std::vector<bool>{false, false, false, false})) << "replaced in frame 1";
    EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
    EXPECT_NE(Store(), nullptr);
    EXPECT_TRUE(panel.IsAlive());
}

// An empty scene name selects the call by build index; otherwise the index is not used and -1
// merely fills the field.
struct FailedTargetCase
{
    const char* name;
    std::string sceneName;
    int buildIndex;
};

TEST_F(SceneSwitchTest, ATargetThatFailsToLoadLeavesThePlayerOnTheLoadingScreenSayingWhy)
{
    const FailedTargetCase cases[] = {
        {"unknown scene name", "NoSuchScene", -1},
        {"build index past the list", "", 99},
    };
    for (const FailedTargetCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a new world: the one before ends with a fatal failure recorded and
        // another switch already started. The old world goes first, as both use the same device.
        world.reset();
        world = device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
        ASSERT_EQ(RunStartup(*world), 0);
        world->RunFrames(1);
        // Capturing begins after startup, so the count below covers only what the failed switch
        // logs.
        engine::LogCapture log;
        engine::Ref<GameStateService> store(*Store());
        if (c.sceneName.empty())
        {
            // The start is accepted even for a target that does not exist. The failure only shows
            // once the frames run.
            EXPECT_TRUE(SceneSwitch::Start(*world, c.buildIndex));
        }
        else
        {
            EXPECT_TRUE(SceneSwitch::Start(*world, c.sceneName));
        }
        world->RunFrames(2);

        EXPECT_TRUE(store.IsAlive()) << "the lobby was not replaced";
        EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
        EXPECT_TRUE(KeptPanel()->ActiveSelf()) << "the loading screen stays up";
        // Only this fragment has to appear in the failure line. The whole line is then compared
        // with the log and with the label on the screen.
        const std::string cause = c.sceneName.empty() ? "no scene at build index 99" : "NoSuchScene";
        ASSERT_TRUE(world->FatalFailure().has_value());
        const std::string& line = *world->FatalFailure();
        EXPECT_NE(line.find(cause), std::string::npos) << line;
        EXPECT_EQ(log.Count(line), 1u) << "the line is logged once";
        EXPECT_EQ(LoadingScreen::Instance(*world)->statusLabel->text, line) << "and shown on the screen";
        EXPECT_FALSE(SceneSwitch::IsSwitching(*world)) << "the switch is over";

        // A later switch (the results popup's, say) shows the loading text again, not the old fault.
        EXPECT_TRUE(SceneSwitch::Start(*world, "Lobby"));
        EXPECT_EQ(LoadingScreen::Instance(*world)->statusLabel->text, "Loading...");
    }
}

TEST_F(SceneSwitchTest, PlayAgainReloadsTheActiveSceneByItsBuildIndex)
{
    engine::Ref<GameStateService> oldStore(*Store());
    const int index = world->ActiveScene()->BuildIndex();
    // The lobby sits at build index 1, so this switch takes the overload for a number and must end
    // in the same scene as one by name.
    EXPECT_EQ(index, 1);

    SceneSwitch::Start(*world, index);
    world->RunFrames(2);

    EXPECT_FALSE(oldStore.IsAlive());
    EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
    EXPECT_EQ(world->ActiveScene()->BuildIndex(), 1);
    EXPECT_FALSE(KeptPanel()->ActiveSelf());
}

TEST_F(SceneSwitchTest, ASwitchGoesOnWithoutAnyLoadingScreen)
{
    // The destroyed screen is no longer found at once, without a frame in between, so the switch
    // below starts with no panel to show.
    world->Destroy(LoadingScreen::Instance(*world)->Object());
    ASSERT_EQ(LoadingScreen::Instance(*world), nullptr);
    engine::Ref<GameStateService> oldStore(*Store());

    SceneSwitch::Start(*world, "Lobby");
    world->RunFrames(2);

    EXPECT_FALSE(oldStore.IsAlive());
    EXPECT_NE(Store(), nullptr);
    // The new lobby's own copy is now the one kept.
    ASSERT_NE(LoadingScreen::Instance(*world), nullptr);
    EXPECT_EQ(world->FindAll<LoadingScreen>(true).size(), 1u);
    EXPECT_FALSE(KeptPanel()->ActiveSelf());
}

// Crystals are saved at 7 and then raised to 9, and the 123 coins are set after the save. The new
// lobby reads the stored progress, so it has 7 crystals and no coins.
TEST_F(SceneSwitchTest, OnlySavedProgressCrossesASwitch)
{
    engine::Ref<GameStateService> old(*Store());
    GameStateService* store = old.Get();
    store->Crystals().Set(7);
    store->TotalStarCount().Set(3);
    store->SaveProgress();
    store->Coins().Set(123);
    store->Crystals().Set(9);

    SceneSwitch::Start(*world, "Lobby");
    world->RunFrames(2);

    // From here on the store pointer above is dangling; only the newly found store may be read.
    ASSERT_FALSE(old.IsAlive());
    GameStateService* next = Store();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Crystals().Value(), 7) << "saved before the switch";
    EXPECT_EQ(next->TotalStarCount().Value(), 3);
    EXPECT_EQ(next->Coins().Value(), 0) << "changed after the last save: gone";
}

} // namespace
