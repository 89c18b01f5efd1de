/*
 * Opens the lobby as a player would meet it and checks that its labels, energy panel and stored
 * text agree with the progress store. A test calls Open, which fills the shared world and store,
 * then changes a counter on the store or clicks a button, and reads the result back through Label,
 * the store or the device's preferences. The device outlives each world opened on it, so saved
 * progress stays until a test deletes or replaces it. No frame runs between a change and its
 * check, so the labels have to update within the change itself.
 */
#include "StartupTestSupport.h"

#include "game/progress/ButtonCall.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RestoreEnergy.h"
#include "game/progress/RewardService.h"
#include "game/progress/RunStartup.h"

#include "engine/core/Log.h"
#include "engine/input/UiDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

using namespace game;
using game::test::GameDevice;

namespace
{

constexpr const char* kEnergyPanel = "Canvas/EnergyPanel";

// The shipped lobby after its first frame, on a device whose stored progress is `progress` (none: a
// first start).
class LobbyCountersTest : public ::testing::Test
{
  protected:
    // The text has to be in the preferences before the world starts, as startup reads it from
    // there. Without an argument nothing is written, so text already stored would be used.
    void Open(const std::optional<std::string>& progress = std::nullopt)
    {
        if (progress)
        {
            device.Prefs().SetString(GameStateService::ProgressKey, *progress);
        }
        // On a second Open the new world is built before the old one is destroyed, and store
        // points into the old one until FindFirst replaces it below.
        world = device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
        ASSERT_EQ(RunStartup(*world), 0);
        world->RunFrames(1);
        store = world->FindFirst<GameStateService>();
        ASSERT_NE(store, nullptr);
    }

    // A path that yields no text gives "(none)", so a comparison fails with a readable value.
    std::string Label(const char* path) const
    {
        return engine::UiDriver(*world).LabelText(path).value_or("(none)");
    }

    // Parses what the preferences hold now, not the store's values in memory. Text that is not
    // JSON makes parse throw, so check that the key exists first.
    nlohmann::json StoredDocument() const
    {
        return nlohmann::json::parse(device.Prefs().GetString(GameStateService::ProgressKey));
    }

    // Declared before world, so it is destroyed after the world that uses its preferences.
    GameDevice device;
    std::unique_ptr<engine::World> world;
    // Owned by world; the next Open replaces it.
    GameStateService* store = nullptr;
};

struct CounterCase
{
    const char* label;
    // Returns the counter by reference, so that Set changes the store's own value and its
    // subscribers hear of it.
    std::function<engine::ObservableValue<std::int32_t>&(GameStateService&)> value;
};

TEST_F(LobbyCountersTest, CurrencyLabelsFollowTheStoreInTheSameFrame)
{
    Open(R"({"Coins": 40, "Crystals": 2})");
    EXPECT_EQ(Label("Canvas/TopBar/Coins/Label"), "40");
    EXPECT_EQ(Label("Canvas/TopBar/Crystals/Label"), "2");

    const CounterCase cases[] = {
        {"Canvas/TopBar/Coins/Label", [](GameStateService & s) -> auto& {return s.Coins();
}
} // namespace
, {"Canvas/TopBar/Crystals/Label", [](GameStateService& s) -> auto& {return s.Crystals();
}
}
,
}
;
for (const CounterCase& c : cases)
{
    SCOPED_TRACE(c.label);
    const std::string other = std::string(c.label).find("Coins") != std::string::npos
                                  ? "Canvas/TopBar/Crystals/Label"
                                  : "Canvas/TopBar/Coins/Label";
    // Read anew for each case, because the coins case leaves its last value behind: the crystals
    // case sees "-5" here, not "40".
    const std::string otherBefore = Label(other.c_str());
    // Zero, a long number and a negative one show that the label prints the plain value, without
    // digit grouping or a lower limit.
    for (std::int32_t v : {0, 1234567, -5})
    {
        c.value(*store).Set(v);
        EXPECT_EQ(Label(c.label), std::to_string(v)) << "without a frame in between";
    }
    EXPECT_EQ(Label(other.c_str()), otherBefore) << "each label follows its own counter";
}
}

TEST_F(LobbyCountersTest, AGrantedRewardShowsOnTheCoinLabelAtOnce)
{
    // The shipped road gives 100 coins at 5 stars; the lobby granted them when it opened.
    Open(R"({"TotalStarCount": 5})");
    ASSERT_EQ(store->Coins().Value(), 100);
    EXPECT_EQ(Label("Canvas/TopBar/Coins/Label"), "100");
    // Granting index 0 again adds its 100 coins a second time: 100 + 100 = 200.
    RewardService::AddStarRoadReward(*store, 0);
    EXPECT_EQ(store->Coins().Value(), 200);
    EXPECT_EQ(Label("Canvas/TopBar/Coins/Label"), "200");
}

// The starting values lie below, at and above the maximum of 30. Setting 30 over 30 notifies
// nobody, while 4 to 30 and 45 to 30 notify once each.
struct RefillCase
{
    const char* name;
    std::int32_t energyBefore;
    int notifications; // Energy changes the refill causes
};

TEST_F(LobbyCountersTest, TheRefillButtonFillsEnergyForFreeSavesAndClosesThePanel)
{
    const RefillCase cases[] = {
        {"below the maximum", 4, 1},
        {"already full: no change, still saved", 30, 0},
        {"above the maximum: lowered to it", 45, 1},
    };
    for (const RefillCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes what the previous case saved, so each case starts from its own document alone.
        device.Prefs().DeleteAll();
        Open(nlohmann::json{{"Energy", c.energyBefore}, {"Coins", 77}, {"Crystals", 3}}.dump());
        const std::int32_t maxEnergy = store->Config().MaxEnergy;
        // The table's starting values and notification counts hold only for a maximum of 30.
        ASSERT_EQ(maxEnergy, 30);
        // Opening the lobby saves too. With the key removed, finding it later proves that the
        // refill saved, even where the energy did not change.
        device.Prefs().DeleteKey(GameStateService::ProgressKey);

        // That first call brings the count to 0, so going from 4 to 30 ends at 1 and staying at 30
        // ends at 0.
        int changes = -1; // the subscription's first call is the current value
        engine::Subscription counting =
            store->Energy().Subscribe([&changes](const std::int32_t&) { ++changes; });

        engine::UiDriver ui(*world);
        EXPECT_FALSE(ui.IsActive(kEnergyPanel));
        // The refill button sits inside the panel, which starts inactive, so the panel has to be
        // opened first.
        ASSERT_TRUE(ui.Click("Canvas/TopBar/Energy/AddButton"));
        EXPECT_TRUE(ui.IsActive(kEnergyPanel));
        ASSERT_TRUE(ui.Click("Canvas/EnergyPanel/Window/RefillButton"));

        EXPECT_EQ(store->Energy().Value(), maxEnergy);
        EXPECT_EQ(changes, c.notifications);
        EXPECT_FALSE(ui.IsActive(kEnergyPanel));
        ASSERT_TRUE(device.Prefs().HasKey(GameStateService::ProgressKey)) << "the refill saves";
        const nlohmann::json saved = StoredDocument();
        EXPECT_EQ(saved["Energy"], maxEnergy);
        EXPECT_EQ(saved["Coins"], 77) << "nothing is paid";
        EXPECT_EQ(saved["Crystals"], 3);
    }
}

// The stored text has a space after its colon and a single field, while the store writes compact
// text with all its fields. An exact match at the end therefore shows that neither click saved.
TEST_F(LobbyCountersTest, TheCloseButtonHidesThePanelAndChangesNothing)
{
    Open(R"({"Energy": 4})");
    // The lobby saved once when it opened; put a text back that no save would write.
    device.Prefs().SetString(GameStateService::ProgressKey, R"({"Energy": 4})");
    engine::UiDriver ui(*world);
    ASSERT_TRUE(ui.Click("Canvas/TopBar/Energy/AddButton"));
    ASSERT_TRUE(ui.Click("Canvas/EnergyPanel/Window/CloseButton"));
    EXPECT_FALSE(ui.IsActive(kEnergyPanel));
    EXPECT_EQ(store->Energy().Value(), 4);
    // The whole text: a save on close would write the same energy, but in the store's own format.
    EXPECT_EQ(device.Prefs().GetString(GameStateService::ProgressKey), R"({"Energy": 4})");
}

// Of the four list entries, the number, the null and the hero with a null Id are dropped on
// reading. The refill is used here just to cause a save.
TEST_F(LobbyCountersTest, AHandWrittenDocumentWithPhantomHeroesSavesOnlyTheRealOne)
{
    Open(R"({"CharactersProgress":[5,null,{"Id":null},{"Id":"warrior","HasBeenSeen":true}]})");
    EXPECT_EQ(Label("Canvas/BottomBar/HeroesTabButton/AttentionMark/Count"), "0") << "the one hero is seen";

    engine::UiDriver ui(*world);
    ASSERT_TRUE(ui.Click("Canvas/TopBar/Energy/AddButton"));
    ASSERT_TRUE(ui.Click("Canvas/EnergyPanel/Window/RefillButton"));
    // Comparing the exact text also fixes the field order, the defaults for fields the input left
    // out, and null for unset values. Energy is 30 because of the refill.
    EXPECT_EQ(
        device.Prefs().GetString(GameStateService::ProgressKey),
        R"({"TotalStarCount":0,"Energy":30,"Coins":0,"Crystals":0,"StarRoadReceivedRewards":[],)"
        R"("CharactersProgress":[{"Id":"warrior","StarCount":0,"TokensCount":0,"Level":0,"HasBeenSeen":true}],)"
        R"("SelectedCharacter":null,"LastSupportedRewardShown":null,"LastSupportedRewardClaim":null})");
}

TEST_F(LobbyCountersTest, ARefillPanelWithoutAStoreTakesTheOneOfItsScene)
{
    Open();
    engine::SceneObject& panel = world->CreateObject("Spare refill panel");
    RestoreEnergy& refill = panel.AddComponent<RestoreEnergy>();
    // No frame has run since AddComponent, so the reference is already filled in when that call
    // returns.
    EXPECT_EQ(refill.gameStateService.Get(), store);

    // Starts well below the maximum, so the refill has to change something.
    store->Energy().Set(1);
    refill.RestoreEnergyFull();
    EXPECT_EQ(store->Energy().Value(), store->Config().MaxEnergy);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(LobbyCountersTest, TheHeroesTabMarkFollowsTheAttentionCount)
{
    Open();
    engine::UiDriver ui(*world);
    // The roster gives a new player the first hero, not seen until the heroes tab is opened.
    EXPECT_EQ(Label("Canvas/BottomBar/HeroesTabButton/AttentionMark/Count"), "1");
    EXPECT_TRUE(ui.IsActive("Canvas/BottomBar/HeroesTabButton/AttentionMark"));

    store->FindCharacterState("warrior")->HasBeenSeen().Set(true);
    // The label of the hidden mark can still be read, so the count and the visibility are checked
    // separately.
    EXPECT_EQ(Label("Canvas/BottomBar/HeroesTabButton/AttentionMark/Count"), "0");
    EXPECT_FALSE(ui.IsActive("Canvas/BottomBar/HeroesTabButton/AttentionMark")) << "hidden at 0";

    store->AddCharacter("archer"); // new and not seen yet
    EXPECT_EQ(Label("Canvas/BottomBar/HeroesTabButton/AttentionMark/Count"), "1");
    EXPECT_TRUE(ui.IsActive("Canvas/BottomBar/HeroesTabButton/AttentionMark"));
}

struct MiswiredCase
{
    const char* name;
    bool hasTarget;
    std::string component;
    std::string operation;
    // A part of the expected log line, not the whole of it.
    const char* fault;
};

// Each case breaks one link of the chain from target to component to operation, and expects the
// message for that link.
TEST_F(LobbyCountersTest, AMiswiredButtonCallSaysWhatIsMissingOnce)
{
    Open();
    const MiswiredCase cases[] = {
        {"no target", false, "RestoreEnergy", "Close", "its target object is missing"},
        {"no such component", true, "StarRoadPopup", "Close", "has no component StarRoadPopup"},
        {"no such operation", true, "RestoreEnergy", "Explode", "has no operation \"Explode\""},
    };
    for (const MiswiredCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count below covers this button alone.
        engine::LogCapture log;
        engine::SceneObject& button = world->CreateObject(c.name);
        button.AddComponent<engine::Button>();
        ButtonCall& call = button.AddComponent<ButtonCall>();
        if (c.hasTarget)
        {
            call.target = world->FindByPath(kEnergyPanel)->Handle();
        }
        call.component = c.component;
        call.operation = c.operation;

        EXPECT_FALSE(call.Invoke());
        // The second call fails like the first but adds no log line, so a button pressed
        // repeatedly does not flood the log.
        EXPECT_FALSE(call.Invoke());
        EXPECT_EQ(log.Count(c.fault), 1u);
        EXPECT_TRUE(log.Contains(c.name)) << "the line names the button";
    }

    // And a good wiring calls through, here opening the inactive panel.
    engine::SceneObject& button = world->CreateObject("Open energy");
    button.AddComponent<engine::Button>();
    ButtonCall& call = button.AddComponent<ButtonCall>();
    call.target = world->FindByPath(kEnergyPanel)->Handle();
    // The names are set after the component was added, so they are looked up when Invoke runs.
    call.component = "RestoreEnergy";
    call.operation = "Open";
    EXPECT_TRUE(call.Invoke());
    EXPECT_TRUE(world->FindByPath(kEnergyPanel)->ActiveSelf());
}

} // namespace
