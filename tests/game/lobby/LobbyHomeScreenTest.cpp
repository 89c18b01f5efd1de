/*
 * Opens the lobby on a simulated device and checks what the home screen shows, grants, saves and
 * starts. The fixture's device holds the stored preferences and outlives the worlds built on it.
 * Open puts progress there, builds a fresh world, runs the startup and one frame, and looks up
 * that world's GameStateService, so each fixture test calls it before touching world or store. The
 * tests then change the store or press buttons through a UiDriver, and read back labels, bars and
 * the stored JSON. Derived fixtures swap the configuration or add a match scene, while the two
 * plain tests build a device of their own.
 */
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/StartupTestSupport.h"

#include "game/lobby/LobbyHomeScreen.h"
#include "game/progress/GameStateService.h"
#include "game/progress/LoadingScreen.h"
#include "game/progress/RunStartup.h"
#include "game/progress/SceneSwitch.h"
#include "game/progress/StarRoadLevelPanel.h"

#include "engine/core/Log.h"
#include "engine/input/UiDriver.h"
#include "engine/input/UiInput.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <string>

using namespace game;
using game::test::GameDevice;
using game::test::TestDevice;

namespace
{

// These paths follow the object names in the lobby scene. Renaming an object there breaks the
// lookup, which Label and Bar turn into a failed comparison instead of a crash.
constexpr const char* kHome = "Canvas/Menu/Content/Home";
constexpr const char* kPlay = "Canvas/Menu/Content/Home/PlayButton";
constexpr const char* kEnergyLabel = "Canvas/TopBar/Energy/Label";
constexpr const char* kEnergyBar = "Canvas/TopBar/Energy/Bar";
constexpr const char* kStarsLabel = "Canvas/Menu/Content/Home/StarRoadButton/Progress/Label";
constexpr const char* kStarsBar = "Canvas/Menu/Content/Home/StarRoadButton/Progress";
constexpr const char* kLevelLabel = "Canvas/Menu/Content/Home/StarRoadButton/Level/Number";

// Energy up to 5; star-road levels at 0, 10 and 25 stars.
const std::string kConfig = R"({
  "MaxEnergy": 5,
  "StarRoadLevels": [
    {"StarCount": 0, "Reward": {"RewardType": "coins", "Count": 100}},
    {"StarCount": 10, "Reward": {"RewardType": "crystals", "Count": 3}},
    {"StarCount": 25, "Reward": {"RewardType": "character", "CharacterId": "archer"}}
  ]
})";

// A match scene small enough to tell whether the match was reached, and with what progress.
const std::string kSmallGameScene = R"({"objects": [
  {"name": "GameStateService", "components": [{"type": "GameStateService"}]},
  {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "loadingPanel": {"object": "LoadingScreen/Panel"}}],
   "children": [{"name": "Panel", "active": false}]}
]})";

// The shipped lobby, opened the way the app opens it, on a device with the shipped assets and
// `configuration` (and, when given, a match scene).
class LobbyHomeScreenTest : public ::testing::Test
{
  protected:
    explicit LobbyHomeScreenTest(const std::string& configuration = kConfig,
                                 const std::optional<std::string>& gameScene = std::nullopt)
        : device(GameDevice::WithConfiguration(configuration))
    {
        // With no scene given, the match file is taken away, so pressing Play fails to load
        // whether or not the shipped assets contain a match. Tests that merely press Play rely on
        // staying in the lobby's world.
        if (gameScene)
        {
            device->WriteAsset("scenes/Game.json", *gameScene);
        }
        else
        {
            device->RemoveAsset("scenes/Game.json");
        }
    }

    // Opens the lobby on stored progress `progress` (none: a first start) and runs its first frame.
    void Open(const std::optional<std::string>& progress = std::nullopt)
    {
        // Each opening starts from empty preferences. Without this, a test that opens the lobby in
        // a loop would read what the previous case's lobby had saved, and the "first start" case
        // would not be one.
        device->Prefs().DeleteAll();
        if (progress)
        {
            device->Prefs().SetString(GameStateService::ProgressKey, *progress);
        }
        // Assigning directly would build the new world while the old one still stood on the same
        // device, so the old one is destroyed first. From here until the lookup below, store
        // points into a world that is gone; pointers a test took from the earlier world are dead
        // as well.
        world.reset();
        world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
        ASSERT_EQ(RunStartup(*world), 0);
        world->RunFrames(1);
        store = world->FindFirst<GameStateService>();
        ASSERT_NE(store, nullptr);
    }

    std::string Label(const char* path) const
    {
        // A missing label reads as "(none)", so a wrong path shows up as a text mismatch that
        // names the problem.
        return engine::UiDriver(*world).LabelText(path).value_or("(none)");
    }
    // The expected fills lie between 0 and 1, so -1 for a missing slider cannot pass for an empty
    // bar.
    float Bar(const char* path) const { return engine::UiDriver(*world).SliderValue(path).value_or(-1.0f); }

    // Parses what lies in the preferences, not the live store, so a value found here has really
    // been saved.
    nlohmann::json Stored() const
    {
        return nlohmann::json::parse(device->Prefs().GetString(GameStateService::ProgressKey));
    }

    // Goes through LoadingScreen::Instance because the loading screen lives outside the active
    // scene, where a lookup by lobby path is the wrong tool. Returns null when there is no loading
    // screen or it has no panel.
    engine::SceneObject* KeptPanel() const
    {
        LoadingScreen* screen = LoadingScreen::Instance(*world);
        return screen ? screen->loadingPanel.Get() : nullptr;
    }

    // The order matters: members are destroyed in reverse, so the world goes before the device it
    // was built on. store is a borrowed pointer into world and is renewed by each Open.
    std::unique_ptr<GameDevice> device;
    std::unique_ptr<engine::World> world;
    GameStateService* store = nullptr;
};

// label keeps the raw number while bar is the fill against the configured maximum of 5, held
// between 0 and 1. An energy of -2 therefore reads "-2/5" with an empty bar.
struct EnergyCase
{
    std::int32_t energy;
    const char* label;
    float bar;
};

TEST_F(LobbyHomeScreenTest, EnergyReadsAgainstTheMaximumAndFollowsEveryChange)
{
    Open(R"({"Energy": 3})");
    EXPECT_EQ(Label(kEnergyLabel), "3/5");
    EXPECT_FLOAT_EQ(Bar(kEnergyBar), 0.6f);

    const EnergyCase cases[] = {
        {0, "0/5", 0.0f},   {4, "4/5", 0.8f},
        {5, "5/5", 1.0f},   {9, "9/5", 1.0f}, // above the maximum: the bar cannot show more than full
        {-2, "-2/5", 0.0f},
    };
    for (const EnergyCase& c : cases)
    {
        SCOPED_TRACE(c.energy);
        store->Energy().Set(c.energy);
        EXPECT_EQ(Label(kEnergyLabel), c.label) << "without a frame in between";
        EXPECT_FLOAT_EQ(Bar(kEnergyBar), c.bar);
    }
}

// stars and bar count from the floor of the last level reached up to the next floor. level is the
// number of levels reached plus one, held at the number of levels.
struct StarsCase
{
    const char* name;
    std::int32_t total;
    const char* stars;
    float bar;
    const char* level;
};

// With floors at 0, 10 and 25, a total of 12 has reached two levels: 12 - 10 = 2 stars into a span
// of 25 - 10 = 15, shown as "2/15" on level 3. At 25 all three are reached, and the number stays
// at 3 where the sum would give 4.
TEST_F(LobbyHomeScreenTest, StarsReadWithinTheCurrentLevelAndTheLevelCountsFromOne)
{
    const StarsCase cases[] = {
        {"below the first level (which needs no stars): a span of nothing reads full", -3, "-3/0", 1.0f, "1"},
        {"first level reached", 0, "0/10", 0.0f, "2"},
        {"on the way to the third", 12, "2/15", 2.0f / 15.0f, "3"},
        {"every level reached: the road is done, at its last level", 25, "COMPLETE", 1.0f, "3"},
        {"past the last level", 31, "COMPLETE", 1.0f, "3"},
    };
    for (const StarsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new lobby for each case tests the first reading after opening; changes made while the
        // lobby is open are covered by a separate test.
        Open(nlohmann::json{{"TotalStarCount", c.total}}.dump());
        EXPECT_EQ(Label(kStarsLabel), c.stars);
        EXPECT_FLOAT_EQ(Bar(kStarsBar), c.bar);
        EXPECT_EQ(Label(kLevelLabel), c.level);
    }
}

// The shipped road, walked to its end and past it: the home screen reads as complete at the last
// level, and the popup lists every level as granted.
TEST(LobbyHomeScreenShippedTest, TheEndOfTheShippedRoadReadsCompleteAndEveryLevelGranted)
{
    auto device = std::make_unique<GameDevice>();
    // This first world serves to read the shipped configuration, so the test holds for whatever
    // number of levels and stars is configured.
    auto world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
    ASSERT_EQ(RunStartup(*world), 0);
    world->RunFrames(1);
    const GameStateService* store = world->FindFirst<GameStateService>();
    ASSERT_NE(store, nullptr);
    // The count and the last floor are copied out here because store belongs to the first world,
    // which the loop below replaces.
    const size_t levelCount = store->Config().StarRoadLevels.size();
    ASSERT_GT(levelCount, 1u);
    const std::int32_t last = store->Config().StarRoadLevels.back().StarCount;
    const std::string lastNumber = std::to_string(levelCount);
    // One star short of the end must still show the last level's number, since all levels but one
    // are reached and the number is one more than that. The largest int32 checks that a total far
    // past the road is not pushed into overflow.
    for (const std::int32_t total : {last - 1, last, last + 25, std::numeric_limits<std::int32_t>::max()})
    {
        SCOPED_TRACE(total);
        // Overwrites the progress the previous world may have saved, and has to come before
        // RunStartup, which brings up the lobby that reads it.
        device->Prefs().SetString(GameStateService::ProgressKey, nlohmann::json{{"TotalStarCount", total}}.dump());
        world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
        ASSERT_EQ(RunStartup(*world), 0);
        world->RunFrames(1);
        engine::UiDriver driver(*world);
        const bool done = total >= last;
        EXPECT_EQ(driver.LabelText(kLevelLabel).value_or(""), lastNumber)
            << "working towards the last level, or done with it: never a level past the road";
        EXPECT_EQ(driver.LabelText(kStarsLabel).value_or("") == "COMPLETE", done);
        if (done)
        {
            EXPECT_FLOAT_EQ(driver.SliderValue(kStarsBar).value_or(-1.0f), 1.0f);
            ASSERT_TRUE(driver.Click("Canvas/Menu/Content/Home/StarRoadButton"));
            world->RunFrames(1);
            int rows = 0;
            for (const StarRoadLevelPanel* row : world->FindAll<StarRoadLevelPanel>(true))
            {
                // Rows that are not active in the hierarchy are skipped, so the count compares
                // what the popup really shows with the configured levels.
                if (row->Object().ActiveInHierarchy())
                {
                    ++rows;
                    EXPECT_TRUE(row->ReceivedFlag->ActiveSelf()) << "level " << row->LevelLabel->text;
                }
            }
            EXPECT_EQ(rows, static_cast<int>(levelCount));
        }
    }
}

// Guards the case where the span alone changes. A label refreshed just by the count within the
// level would go on reading "8/10", because that count is 8 before and after.
TEST_F(LobbyHomeScreenTest, TheStarsSpanFollowsTheLevelWhenTheStarsWithinItStayTheSame)
{
    Open(R"({"TotalStarCount": 8, "StarRoadReceivedRewards": [0]})");
    ASSERT_EQ(Label(kStarsLabel), "8/10");
    // From 8 of level 0's 10 to 8 beyond level 1's floor: the count within the level is unchanged.
    store->TotalStarCount().Set(18);
    // 18 - 10 = 8 stars past the floor, out of 25 - 10 = 15.
    EXPECT_EQ(Label(kStarsLabel), "8/15");
    EXPECT_FLOAT_EQ(Bar(kStarsBar), 8.0f / 15.0f);
    EXPECT_EQ(Label(kLevelLabel), "3");
}

TEST_F(LobbyHomeScreenTest, OpeningTheLobbyGrantsEveryReachedLevelOnceInOrderAndSaves)
{
    Open(
        R"({"TotalStarCount": 12, "CharactersProgress": [{"Id": "warrior"}], "SelectedCharacter": "warrior"})");
    // 12 stars reach the floors 0 and 10, so the coins and the crystals are due, while the archer
    // at 25 is not.
    EXPECT_EQ(store->Coins().Value(), 100);
    EXPECT_EQ(store->Crystals().Value(), 3);
    EXPECT_EQ(store->StarRoadRewardReceivedCount().Value(), 2);
    EXPECT_EQ(store->FindCharacterState("archer"), nullptr) << "level 2 is not reached";
    nlohmann::json saved = Stored();
    EXPECT_EQ(saved["StarRoadReceivedRewards"], nlohmann::json::parse("[0, 1]"));
    EXPECT_EQ(saved["Coins"], 100);
    EXPECT_EQ(saved["Crystals"], 3);

    // The next visit, after a match that reached level 2: only that level is new.
    store->TotalStarCount().Set(26);
    // The next Open reads the preferences, so the new total must be written there first. The text
    // passed to Open is copied into its argument before Open clears the preferences.
    store->SaveProgress();
    Open(device->Prefs().GetString(GameStateService::ProgressKey));
    EXPECT_EQ(store->Coins().Value(), 100) << "no level is granted twice";
    EXPECT_NE(store->FindCharacterState("archer"), nullptr);
    saved = Stored();
    EXPECT_EQ(saved["StarRoadReceivedRewards"], nlohmann::json::parse("[0, 1, 2]"));
    ASSERT_EQ(saved["CharactersProgress"].size(), 2u);
    EXPECT_EQ(saved["CharactersProgress"][1]["Id"], "archer");
}

TEST_F(LobbyHomeScreenTest, OpeningTheLobbySavesEvenWhenNoLevelIsDue)
{
    // A total of -3 lies below even the first floor of 0, so no reward is due and any save must
    // come from the opening itself.
    Open(R"({"TotalStarCount": -3, "Coins": 7})");
    ASSERT_TRUE(device->Prefs().HasKey(GameStateService::ProgressKey));
    const nlohmann::json saved = Stored();
    // The progress text given to Open has no such list. Finding it as an empty array shows that
    // the lobby wrote the progress anew.
    EXPECT_EQ(saved["StarRoadReceivedRewards"], nlohmann::json::array());
    EXPECT_EQ(saved["Coins"], 7);
    EXPECT_EQ(saved["TotalStarCount"], -3);
}

struct SelectionCase
{
    const char* name;
    std::optional<std::string> progress;
    std::string selected;
};

// Absent, null and empty selections all count as no hero, and an existing choice must not be
// overwritten by the starting hero.
TEST_F(LobbyHomeScreenTest, PlayWithNoHeroSelectedSelectsTheStartingHeroAndSavesAtOnce)
{
    const SelectionCase cases[] = {
        {"first start: nothing stored", std::nullopt, "warrior"},
        {"stored as null", R"({"SelectedCharacter": null})", "warrior"},
        {"stored as an empty text", R"({"SelectedCharacter": ""})", "warrior"},
        {"a hero already selected stays", R"({"SelectedCharacter": "caster"})", "caster"},
    };
    for (const SelectionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.progress);
        // No frame runs between the click and the checks, so selecting and saving both have to
        // happen within the click.
        ASSERT_TRUE(engine::UiDriver(*world).Click(kPlay));
        EXPECT_EQ(store->SelectedCharacter().Value(), c.selected);
        EXPECT_EQ(Stored()["SelectedCharacter"], c.selected) << "saved before the match is even loading";
    }
}

// Without a match scene, as the game ships today.
TEST_F(LobbyHomeScreenTest, PlayWithoutAMatchSceneLeavesThePlayerOnTheLoadingScreenSayingWhy)
{
    Open();
    engine::LogCapture log;
    // A Ref can tell later whether its object still exists, which the raw store pointer cannot.
    engine::Ref<GameStateService> lobbyStore(*store);
    engine::UiDriver ui(*world);
    ASSERT_TRUE(ui.Click(kPlay));
    EXPECT_TRUE(KeptPanel()->ActiveSelf()) << "the loading screen is up at once";
    // A second and third tap while the first is under way, in the same frame and the next.
    ui.Click(kPlay);
    // Once the loading screen covers the lobby, a click no longer reaches Play. Calling StartGame
    // directly tests the home screen's own guard against a second start, in the same frame and
    // again after one.
    LobbyHomeScreen* home = world->FindByPath(kHome)->GetComponent<LobbyHomeScreen>();
    home->StartGame();
    world->RunFrames(1);
    home->StartGame();
    world->RunFrames(3);

    EXPECT_EQ(log.Count("Scene load failed"), 1u) << "one load only";
    ASSERT_EQ(log.Count("Cannot open \"Game\""), 1u) << "one line of our own";
    ASSERT_TRUE(world->FatalFailure().has_value());
    EXPECT_NE(world->FatalFailure()->find("Cannot open \"Game\": "), std::string::npos);
    EXPECT_NE(world->FatalFailure()->find("Game.json"), std::string::npos) << "names the file";

    ASSERT_NE(KeptPanel(), nullptr);
    EXPECT_TRUE(KeptPanel()->ActiveSelf()) << "the player stays on the loading screen";
    LoadingScreen* screen = LoadingScreen::Instance(*world);
    EXPECT_EQ(Label("LoadingScreen/Panel/Label"), *world->FatalFailure()) << "the same line on screen";
    EXPECT_TRUE(screen->Object().GetScene() != world->ActiveScene());
    EXPECT_TRUE(lobbyStore.IsAlive()) << "the lobby was never replaced";
    EXPECT_FALSE(ui.Click(kPlay)) << "the loading screen covers the lobby";
}

// The same lobby with a small "Game" scene on the device, so the load succeeds and the switch can
// run to its end.
class LobbyWithAMatchTest : public LobbyHomeScreenTest
{
  protected:
    LobbyWithAMatchTest() : LobbyHomeScreenTest(kConfig, kSmallGameScene) {}
};

TEST_F(LobbyWithAMatchTest, PlayLoadsTheMatchOnceWithTheStartingHeroAndSpendsNoEnergy)
{
    Open(R"({"Energy": 0, "CharactersProgress": [{"Id": "warrior"}]})");
    engine::LogCapture log;
    engine::Ref<GameStateService> lobbyStore(*store);
    engine::UiDriver ui(*world);
    ASSERT_TRUE(ui.Click(kPlay)) << "no energy is no reason to refuse";
    EXPECT_TRUE(SceneSwitch::IsSwitching(*world));
    EXPECT_FALSE(SceneSwitch::Start(*world, "Lobby")) << "one switch at a time";
    // Counted after the first tap, so it already includes the routines that tap started; an equal
    // count after the second tap means nothing was added.
    const size_t routines = world->Routines().ActiveCount();
    ui.Click(kPlay);
    EXPECT_EQ(world->Routines().ActiveCount(), routines) << "a second tap starts nothing";

    world->RunFrames(1);
    ASSERT_EQ(world->ActiveScene()->Name(), "Game");
    EXPECT_FALSE(lobbyStore.IsAlive());
    // Follows this particular store through the next frames. A second load of the match would
    // replace it, and the Ref would no longer be alive.
    engine::Ref<GameStateService> matchStore(*world->FindFirst<GameStateService>());
    world->RunFrames(3);

    EXPECT_TRUE(matchStore.IsAlive()) << "the match was loaded once, not again over itself";
    // The match has a store object of its own, so finding the warrior here means the choice made
    // in the lobby was carried across the scene change.
    EXPECT_EQ(matchStore->SelectedCharacter().Value(), std::optional<std::string>("warrior"));
    EXPECT_EQ(matchStore->Energy().Value(), 0) << "starting a match spends nothing";
    EXPECT_FALSE(KeptPanel()->ActiveSelf()) << "hidden once the match is in";
    EXPECT_FALSE(SceneSwitch::IsSwitching(*world));
    EXPECT_FALSE(world->FatalFailure().has_value());
    EXPECT_EQ(log.Count("Scene load failed"), 0u);
}

TEST_F(LobbyHomeScreenTest, TheTabsShowTheirPagesAndMarkTheTabOnShow)
{
    Open();
    engine::UiDriver ui(*world);
    auto* menu = world->FindByPath("Canvas/Menu")->GetComponent<engine::PageView>();
    auto tabPicture = [this](const char* tab) {
        return world->FindByPath(std::string("Canvas/BottomBar/") + tab)
            ->GetComponent<engine::Image>()
            ->picture;
    };
    // A page is on show when its left edge and width match the menu's to within half a unit. A
    // page still sliding fails this, which is why the checks after a tab press wait for
    // snapDuration and a little more.
    auto shows = [&](const char* page)
    {
        const engine::UiRect view = *ui.ScreenRect("Canvas/Menu");
        const engine::UiRect shown = *ui.ScreenRect(std::string("Canvas/Menu/Content/") + page);
        return std::abs(shown.x - view.x) < 0.5f && std::abs(shown.width - view.width) < 0.5f;
    };
    ASSERT_EQ(menu->CurrentPage().Value(), 0);
    EXPECT_TRUE(shows("Home"));
    EXPECT_EQ(tabPicture("HomeTabButton"), "tab_selected");
    EXPECT_EQ(tabPicture("HeroesTabButton"), "tab");

    ASSERT_TRUE(ui.Click("Canvas/BottomBar/HeroesTabButton"));
    world->RunFor(menu->snapDuration + 0.1);
    EXPECT_EQ(menu->CurrentPage().Value(), 1) << "the roster's page index";
    EXPECT_TRUE(shows("HeroesTab"));
    EXPECT_EQ(tabPicture("HomeTabButton"), "tab");
    EXPECT_EQ(tabPicture("HeroesTabButton"), "tab_selected");
    EXPECT_FALSE(ui.Click(kPlay)) << "the home page is out of view";

    ASSERT_TRUE(ui.Click("Canvas/BottomBar/HomeTabButton"));
    world->RunFor(menu->snapDuration + 0.1);
    EXPECT_TRUE(shows("Home"));
    EXPECT_EQ(tabPicture("HomeTabButton"), "tab_selected");
    EXPECT_TRUE(ui.Click("Canvas/Menu/Content/Home/StarRoadButton"));
    EXPECT_TRUE(ui.IsActive("Canvas/StarRoadPopup"));
}

// Space, Enter and a controller's A press the lobby's default button in view: Play on the home page,
// Refill over it in the energy panel, nothing on the heroes page.
TEST_F(LobbyHomeScreenTest, TheKeysPressTheDefaultButtonInViewAndNothingElse)
{
    Open(R"({"Energy": 1})");
    engine::UiDriver ui(*world);
    auto* input = world->GetSystem<engine::UiInput>();
    auto* menu = world->FindByPath("Canvas/Menu")->GetComponent<engine::PageView>();

    ASSERT_TRUE(ui.Click("Canvas/TopBar/Energy/AddButton"));
    EXPECT_FALSE(input->PressDefaultButton()) << "the panel has only just come up";
    EXPECT_EQ(store->Energy().Value(), 1) << "neither its refill nor play under it took the key";
    // An empty selection is the sign that Play has not run, since pressing Play selects the
    // starting hero at once.
    EXPECT_EQ(store->SelectedCharacter().Value().value_or(""), "");
    // Nothing but time passes between the refused key and the accepted one, so the wait has to
    // outlast the spell in which a new panel ignores keys.
    world->RunFor(0.6);
    EXPECT_TRUE(input->PressDefaultButton());
    EXPECT_EQ(store->Energy().Value(), 5) << "the energy panel's refill, not play under it";
    EXPECT_EQ(store->SelectedCharacter().Value().value_or(""), "") << "play not pressed";
    EXPECT_FALSE(ui.IsActive("Canvas/EnergyPanel")) << "a refill closes the panel";

    ASSERT_TRUE(ui.Click("Canvas/BottomBar/HeroesTabButton"));
    world->RunFor(menu->snapDuration + 0.1);
    // The return value alone could hide a click that went to some other button, so the click count
    // is compared too.
    const uint64_t clicks = input->ClickCount();
    EXPECT_FALSE(input->PressDefaultButton()) << "play is out of view on the heroes page";
    EXPECT_EQ(input->ClickCount(), clicks);

    ASSERT_TRUE(ui.Click("Canvas/BottomBar/HomeTabButton"));
    world->RunFor(menu->snapDuration + 0.1);
    EXPECT_TRUE(input->PressDefaultButton());
    EXPECT_EQ(store->SelectedCharacter().Value().value_or(""), "warrior") << "play was pressed";
    ASSERT_NE(KeptPanel(), nullptr);
    EXPECT_TRUE(KeptPanel()->ActiveSelf()) << "and the match is loading";
}

// Escape (or a controller's B) closes the topmost popup first, goes home from the heroes tab, and
// asks before quitting from the home page; nothing closes on a key pressed as it comes up.
TEST_F(LobbyHomeScreenTest, TheBackKeyClosesTheTopPopupGoesHomeAndAsksBeforeQuitting)
{
    Open(R"({"Energy": 1})");
    engine::UiDriver ui(*world);
    auto* input = world->GetSystem<engine::UiInput>();
    auto* menu = world->FindByPath("Canvas/Menu")->GetComponent<engine::PageView>();
    // Returns whether the key was taken, which is not the same as something closing: a popup that
    // has just appeared takes the key and stays. The frame afterwards lets the result take effect
    // before the next check.
    auto back = [&] {
        const bool went = input->Back();
        world->RunFrames(1);
        return went;
    };

    for (const char* opener : {"Canvas/Menu/Content/Home/StarRoadButton", "Canvas/TopBar/Energy/AddButton"})
    {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(ui.Click(opener));
        world->RunFrames(1);
        // Wrapping one side in std::string compares the text; two plain char pointers would
        // compare addresses.
        const std::string popup = opener == std::string("Canvas/TopBar/Energy/AddButton") ? "Canvas/EnergyPanel"
                                                                                          : "Canvas/StarRoadPopup";
        ASSERT_TRUE(ui.IsActive(popup));
        EXPECT_TRUE(back()) << "taken";
        EXPECT_TRUE(ui.IsActive(popup)) << "but a popup that has only just come up stays";
        world->RunFor(0.6);
        EXPECT_TRUE(back());
        EXPECT_FALSE(ui.IsActive(popup)) << "closed";
        EXPECT_FALSE(ui.IsActive("Canvas/QuitPopup")) << "and nothing more";
    }
    EXPECT_EQ(store->Energy().Value(), 1) << "closing is not refilling";

    ASSERT_TRUE(ui.Click("Canvas/BottomBar/HeroesTabButton"));
    world->RunFor(menu->snapDuration + 0.1);
    ASSERT_EQ(menu->CurrentPage().Value(), 1);
    EXPECT_TRUE(back());
    EXPECT_EQ(menu->CurrentPage().Value(), 0) << "home from the heroes tab";
    EXPECT_FALSE(ui.IsActive("Canvas/QuitPopup"));

    // The page index is already 0 here, but the slide takes snapDuration, so the test lets the
    // home page arrive before pressing Back again.
    world->RunFor(menu->snapDuration + 0.1);
    EXPECT_TRUE(back()) << "the question, not the end";
    ASSERT_TRUE(ui.IsActive("Canvas/QuitPopup"));
    EXPECT_FALSE(input->QuitRequested());
    world->RunFor(0.6);
    EXPECT_TRUE(back());
    EXPECT_FALSE(ui.IsActive("Canvas/QuitPopup")) << "back again is Stay";
    EXPECT_FALSE(input->QuitRequested());

    // Back has just answered Stay, so the question is raised once more, and the wait keeps Enter
    // from landing on a popup that has only just come up.
    EXPECT_TRUE(back());
    world->RunFor(0.6);
    EXPECT_TRUE(input->PressDefaultButton()) << "Enter answers Quit";
    EXPECT_TRUE(input->QuitRequested());
}

// A first visit whose star road hands out tokens before any hero is owned, with the shipped catalogue.
class FirstVisitTest : public LobbyHomeScreenTest
{
  protected:
    // Every level needs 0 stars, so a new player is due all three at the first opening. The coins
    // stand between two token rewards to show that handling tokens does not stop the levels after
    // them.
    FirstVisitTest()
        : LobbyHomeScreenTest(R"({"MaxEnergy": 5, "StarRoadLevels": [
            {"StarCount": 0, "Reward": {"RewardType": "tokens", "Count": 10}},
            {"StarCount": 0, "Reward": {"RewardType": "coins", "Count": 50}},
            {"StarCount": 0, "Reward": {"RewardType": "tokens", "Count": 4}}]})")
    {
    }
};

TEST_F(FirstVisitTest, TokensBeforeAnyHeroGoToTheStartingHeroAndTheOtherLevelsAndTheSaveStillHappen)
{
    Open();
    // Both token rewards must land on one and the same hero: 10 + 4 = 14. Granting the hero once
    // per reward would show up as a count of 2 or a smaller token total.
    ASSERT_EQ(store->CharacterGameStates().Count(), 1u) << "the starting hero, given once";
    EXPECT_EQ(store->CharacterGameStates()[0]->Id(), "warrior");
    EXPECT_EQ(store->CharacterGameStates()[0]->TokensCount().Value(), 14);
    EXPECT_EQ(store->Coins().Value(), 50);
    const nlohmann::json saved = Stored();
    EXPECT_EQ(saved["StarRoadReceivedRewards"], nlohmann::json::parse("[0, 1, 2]"));
    EXPECT_EQ(saved["Coins"], 50);
    ASSERT_EQ(saved["CharactersProgress"].size(), 1u);
    EXPECT_EQ(saved["CharactersProgress"][0]["Id"], "warrior");
    EXPECT_EQ(saved["CharactersProgress"][0]["TokensCount"], 14);
}

// A lobby of its own whose catalogue has no hero at all: the tokens have nobody to go to.
TEST(LobbyHomeScreenAloneTest, TokensWithNoHeroAnywhereAreDroppedWithoutCostingTheOtherLevelsOrTheSave)
{
    TestDevice device(R"({"MaxEnergy": 5, "StarRoadLevels": [
        {"StarCount": 0, "Reward": {"RewardType": "tokens", "Count": 10}},
        {"StarCount": 0, "Reward": {"RewardType": "crystals", "Count": 2}}]})");
    device.WriteAsset("data/CharacterList.json", R"({"type": "CharacterListData", "Characters": []})");
    // The home screen gets just its store and its catalogue here, with no labels or bars, so
    // granting and saving must work without them.
    device.WriteAsset("scenes/Home.json", R"({"objects": [
      {"name": "GameStateService", "components": [{"type": "GameStateService"}]},
      {"name": "Home", "components": [{"type": "LobbyHomeScreen", "gameStateService": {"object": "GameStateService"},
        "charactersList": {"asset": "CharacterList"}}]}]})");
    auto world = device.NewWorld();
    // The capture starts before the scene loads, because the rewards are granted during the load
    // or the first frame and their log line would otherwise be missed.
    engine::LogCapture log;
    ASSERT_TRUE(world->LoadScene("Home"));
    world->RunFrames(1);

    GameStateService* store = world->FindFirst<GameStateService>();
    EXPECT_EQ(store->Crystals().Value(), 2);
    EXPECT_TRUE(log.Contains("tokens cannot be granted"));
    const nlohmann::json saved =
        nlohmann::json::parse(device.Prefs().GetString(GameStateService::ProgressKey));
    // Level 0 is recorded as received even though its tokens went nowhere, so the stored progress
    // does not list it as still due.
    EXPECT_EQ(saved["StarRoadReceivedRewards"], nlohmann::json::parse("[0, 1]"));
    EXPECT_EQ(saved["Crystals"], 2);

    // Play has no hero to select either: it says so and stays in the lobby.
    LobbyHomeScreen* home = world->FindFirst<LobbyHomeScreen>();
    // This scene has no Play button, so the start is called directly. With no hero to select, it
    // must leave neither a start nor a scene switch under way.
    home->StartGame();
    EXPECT_FALSE(home->IsStartingGame());
    EXPECT_FALSE(SceneSwitch::IsSwitching(*world));
    EXPECT_TRUE(log.Contains("no hero to select"));
}

} // namespace
