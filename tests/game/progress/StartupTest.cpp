/*
 * Runs the start-up on Worlds made from a GameDevice and judges it by three things: the code
 * RunStartup returns, the scene left open and the lines in the log. Zero means a scene was opened;
 * anything else comes with one "The game cannot start: " line and no active scene. A LogCapture is
 * made before the run it watches, because the tests read the order and number of lines afterwards.
 * The analytics check ends on another thread, so a test that needs its result waits for the log
 * line instead of running frames.
 */
#include "StartupTestSupport.h"

#include "game/progress/GameStateService.h"
#include "game/progress/InitSceneController.h"
#include "game/progress/LoadingScreen.h"
#include "game/progress/RunStartup.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace game;
using game::test::GameDevice;

namespace
{

// The analytics continuation runs on the service's worker thread: give it a few seconds.
bool WaitForLogLine(const engine::LogCapture& log, std::string_view fragment)
{
    // The steady clock keeps the limit at five seconds even if the system time is changed during
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log.Contains(fragment))
    {
        // The deadline is looked at only after a failed search, so a line that is already there
        // succeeds without any sleep.
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives the position of the first matching line, or lines.size() when there is none. A missing
// line therefore sorts after every real one, and an EXPECT_LT with it on the left fails.
size_t IndexOf(const std::vector<std::string>& lines, std::string_view fragment)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].find(fragment) != std::string::npos)
        {
            return i;
        }
    }
    return lines.size();
}

TEST(StartupTest, TheBuildListStartsWithTheStartUpSceneThenLobbyAndMatch)
{
    GameDevice device;
    auto world = device.NewWorld();
    EXPECT_EQ(world->BuildList(), (std::vector<std::string>{"Init", "Lobby", "Game"}));
}

TEST(StartupTest, OpensTheLobbyEvenWhenTheAnalyticsCheckNeverFinishes)
{
    GameDevice device;
    // Declared before the world so that it is destroyed after it and still captures while the
    // World shuts down.
    engine::LogCapture log;
    auto world = device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});

    ASSERT_EQ(RunStartup(*world), 0);

    ASSERT_NE(world->ActiveScene(), nullptr);
    EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
    EXPECT_EQ(world->FindFirst<InitSceneController>(true), nullptr) << "the start-up scene is replaced";
    EXPECT_NE(world->FindFirst<GameStateService>(), nullptr);
    EXPECT_TRUE(world->GetSystem<AnalyticsService>()->Analytics().CrashReportsEnabled());
    // More frames show that the lobby stays open and the loading screen remains while the check is
    // still hanging.
    world->RunFrames(3);
    EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
    EXPECT_NE(LoadingScreen::Instance(*world), nullptr);
    EXPECT_FALSE(log.Contains("Analytics event: app_open")) << "no event before the check has finished";
    // The World's end joins the hung check.
}

struct AppOpenCase
{
    const char* name;
    // With nullopt, NewWorld adds no AnalyticsService, which leaves the start-up to make its own.
    std::optional<engine::AnalyticsOptions> analytics;
};

TEST(StartupTest, LogsAppOpenOnceTheCheckFinishesWhateverItsOutcome)
{
    const AppOpenCase cases[] = {
        {"dependencies available", engine::AnalyticsOptions{.dependenciesAvailable = true}},
        {"dependencies unavailable", engine::AnalyticsOptions{.dependenciesAvailable = false}},
        {"no service given: the start-up makes one", std::nullopt},
    };
    for (const AppOpenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameDevice device;
        engine::LogCapture log;
        auto world = device.NewWorld(c.analytics);

        ASSERT_EQ(RunStartup(*world), 0);
        EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
        // In the last case this is the proof that the start-up added the service, since NewWorld
        // did not.
        ASSERT_NE(world->GetSystem<AnalyticsService>(), nullptr);

        ASSERT_TRUE(WaitForLogLine(log, "Analytics event: app_open"));
        // Copied after the wait, so app_open is in the list and both order checks below compare
        // positions in the same snapshot.
        const auto lines = log.Lines();
        EXPECT_EQ(log.Count("Analytics event: app_open"), 1u);
        EXPECT_LT(IndexOf(lines, "Crash reports enabled"), IndexOf(lines, "Analytics: checking dependencies"))
            << "crash reports are switched on before the check starts";
        // The fragment matches the line that reports the result, not "Analytics: checking
        // dependencies", and it stops before the outcome so that one check serves each case.
        EXPECT_LT(IndexOf(lines, "Analytics: dependencies"), IndexOf(lines, "Analytics event: app_open"));
    }
}

struct BrokenConfigCase
{
    const char* name;
    // Text for resources/configuration.json in a copy of the assets; nullopt leaves the copy
    // without that file.
    std::optional<std::string> configuration;
    const char* place; // what the line names besides the file
};

TEST(StartupTest, StopsWithOneLineWhenTheConfigurationCannotBeLoaded)
{
    // For a value that parses but is refused, the expected place is the path to it inside the
    // JSON: "/SupportingRewards/0/Count" is the Count of the first reward.
    const BrokenConfigCase cases[] = {
        {"missing", std::nullopt, "not found"},
        {"not JSON", std::string(R"({"MaxEnergy": 30,)"), "invalid JSON"},
        {"wrong kind of value", std::string(R"({"MaxEnergy": "lots"})"), "/MaxEnergy"},
        // A refill would store an energy of -5.
        {"a negative energy maximum", std::string(R"({"MaxEnergy": -5})"), "/MaxEnergy"},
        {"a negative reward",
         std::string(R"({"MaxEnergy": 30, "SupportingRewards": [{"RewardType": "coins", "Count": -50}]})"),
         "/SupportingRewards/0/Count"},
    };
    for (const BrokenConfigCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The configuration belongs to the device's own copy of the assets, so each case needs a
        // new device.
        auto device = GameDevice::WithConfiguration(c.configuration);
        engine::LogCapture log;
        auto world = device->NewWorld(engine::AnalyticsOptions{});

        EXPECT_NE(RunStartup(*world), 0);

        EXPECT_EQ(log.Count("The game cannot start: "), 1u);
        EXPECT_TRUE(log.Contains("resources/configuration")) << "the line names the configuration";
        EXPECT_TRUE(log.Contains(c.place));
        EXPECT_EQ(world->ActiveScene(), nullptr) << "no scene is opened";
        // Crash reports still being off shows that the failure came before the start-up scene
        // could switch them on.
        EXPECT_FALSE(world->GetSystem<AnalyticsService>()->Analytics().CrashReportsEnabled());
    }
}

TEST(StartupTest, AGoodCopyOfTheAssetsStartsLikeTheShippedOnes)
{
    // Guards the broken-configuration cases above: only the configuration made them fail.
    auto device = GameDevice::WithConfiguration(std::string(R"({"MaxEnergy": 7})"));
    auto world = device->NewWorld(engine::AnalyticsOptions{});
    ASSERT_EQ(RunStartup(*world), 0);
    EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
    // The 7 can only come from the test's configuration text, which shows that the replaced file
    // is the one being read.
    EXPECT_EQ(world->FindFirst<GameStateService>()->Energy().Value(), 7);
}

} // namespace

namespace
{

TEST(StartupTest, ASceneGivenByNameIsOpenedInsteadOfTheStartUpScene)
{
    GameDevice device;
    {
        // Each World has its own scope, so the first is gone before the second starts on the same
        // device and its shared preferences.
        auto world = device.NewWorld(engine::AnalyticsOptions{});
        ASSERT_EQ(RunStartup(*world, std::string("Lobby")), 0);
        EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
        EXPECT_FALSE(world->GetSystem<AnalyticsService>()->Analytics().CrashReportsEnabled())
            << "the start-up scene did not run";
    }
    {
        engine::LogCapture log;
        auto world = device.NewWorld(engine::AnalyticsOptions{});
        // An unknown scene name ends like a broken configuration: a non-zero code, one line naming
        // the cause and no open scene.
        EXPECT_NE(RunStartup(*world, std::string("NoSuchScene")), 0);
        EXPECT_EQ(world->ActiveScene(), nullptr);
        EXPECT_EQ(log.Count("The game cannot start: "), 1u);
        EXPECT_TRUE(log.Contains("NoSuchScene"));
    }
}

} // namespace
