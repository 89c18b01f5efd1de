/*
 * Runs the hero details panel against a real progress store and checks what it shows, what an
 * upgrade costs and what gets saved. Each test opens a scene from progress written to the device's
 * preferences, calls the panel's methods directly, then reads the widgets, the store and the
 * preferences. The knight's catalogue entry gives the numbers: attack 10 grows by 4, 3 and 5,
 * health 100 by 20, 30 and 5, and the first two steps cost 50 and 100 coins. Tokens are a running
 * total that unlocks steps, while coins are spent.
 */
#include "LobbyTestSupport.h"

#include "game/lobby/CharacterInfo.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;
using namespace game::test;

namespace
{

class CharacterInfoTest : public testing::Test
{
  protected:
    // Opens a scene whose stored progress has the knight at `level` with `tokens`, and `coins`.
    void Open(int level, int tokens, int coins)
    {
        WriteLobbyCatalogue(device_);
        // The additional braces around the knight make CharactersProgress an array holding one
        // object, the shape that is read back as element 0 after a save. The text is kept so that
        // a test can tell whether the preferences were rewritten.
        written_ = nlohmann::json{{"Coins", coins},
                                  {"CharactersProgress",
                                   {{{"Id", "knight"}, {"Level", level}, {"TokensCount", tokens}}}}}
                       .dump();
        // Has to come before the store is created, so that the store starts from this progress.
        device_.Prefs().SetString(GameStateService::ProgressKey, written_);
        world_ = device_.NewWorld();
        store_ = &CreateStore(*world_);
        list_ = LoadList(*world_, "CharacterList");
        // The list's first entry and the store's first state must be the same character, since
        // SetInfo below pairs this data with Knight().
        knight_ = list_->Characters[0];

        engine::SceneObject& panel = world_->CreateObject("Details");
        auto slider = [&](const char* name)
        {
            return engine::Ref<engine::Slider>(
                world_->CreateObject(name, &panel.GetTransform()).AddComponent<engine::Slider>());
        };
        auto label = [&](const char* name)
        {
            return engine::Ref<engine::TextLabel>(
                world_->CreateObject(name, &panel.GetTransform()).AddComponent<engine::TextLabel>());
        };
        info_ = &panel.AddComponent<CharacterInfo>();
        info_->attackSlider = slider("Attack");
        info_->attackUpgradeSlider = slider("AttackUpgrade");
        info_->attackText = label("AttackText");
        info_->healthSlider = slider("Health");
        info_->healthUpgradeSlider = slider("HealthUpgrade");
        info_->healthText = label("HealthText");
        info_->classNameText = label("Name");
        info_->levelText = label("Level");
        info_->upgradeButton = engine::Ref<engine::Button>(
            world_->CreateObject("Upgrade", &panel.GetTransform()).AddComponent<engine::Button>());
        info_->upgradeCost = world_->CreateObject("Cost", &panel.GetTransform()).Handle();
        info_->upgradeCostText = label("CostText");
        info_->selectButton = world_->CreateObject("Select", &panel.GetTransform()).Handle();
        info_->gameStateService = engine::Ref<GameStateService>(*store_);
        // Comes last, as it fills the widgets and reads the store wired above.
        info_->SetInfo(knight_, Knight());
    }

    // Refers into the current store, so a result must not be held across another Open, which
    // replaces the world.
    const CharacterGameStatePtr& Knight() const { return store_->CharacterGameStates()[0]; }

    // Declared before the world made from it, so it is destroyed after that world.
    TestDevice device_;
    std::string written_;
    std::unique_ptr<engine::World> world_;
    GameStateService* store_ = nullptr;
    engine::AssetRef<CharacterListData> list_;
    engine::AssetRef<CharacterData> knight_;
    CharacterInfo* info_ = nullptr;
};

struct PanelCase
{
    // Counted from 0, while the panel shows one more: level 0 reads "1".
    int level;
    int tokens;
    bool upgradable;
    std::string attackText;
    std::string healthText;
    float attackUpgrade; // the upgrade bars' values; 0 is the bottom of their range (empty)
    float healthUpgrade;
    std::string cost; // empty: the cost is hidden
};

TEST_F(CharacterInfoTest, ShowsTheNextStepOnlyWhenTheTokensReachIt)
{
    // A row with an open step shows the value now, the gain in green and the sum on the upgrade
    // bar: at level 1 attack is 10 + 4 = 14, the step adds 3 and the bar stands at 17. Rows
    // without one show the plain value, and the upgrade bars rest at the base values 10 and 100. 9
    // and 10 tokens are the two sides of the first step's limit.
    const PanelCase cases[] = {
        {0, 9, false, "10", "100", 10, 100, ""},
        {0, 10, true, "10+<color=green>4</color>", "100+<color=green>20</color>", 14, 120, "50"},
        {1, 30, true, "14+<color=green>3</color>", "120+<color=green>30</color>", 17, 150, "100"},
        // The third step adds no tokens: it can never be bought, however many tokens the knight has.
        {2, 1000, false, "17", "150", 10, 100, ""},
        // The last level: no step is left, and none beyond the table is read.
        {3, 1000, false, "22", "155", 10, 100, ""},
    };
    for (const PanelCase& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", tokens " + std::to_string(c.tokens));
        // No coins in any case, so an enabled button shows that the gate looks at the tokens and
        // not at the price.
        Open(c.level, c.tokens, 0);
        EXPECT_EQ(info_->upgradeButton->interactable, c.upgradable);
        EXPECT_EQ(info_->attackText->text, c.attackText);
        EXPECT_EQ(info_->healthText->text, c.healthText);
        EXPECT_EQ(info_->attackUpgradeSlider->Value(), c.attackUpgrade);
        EXPECT_EQ(info_->healthUpgradeSlider->Value(), c.healthUpgrade);
        EXPECT_EQ(info_->upgradeCost->ActiveSelf(), !c.cost.empty());
        if (!c.cost.empty())
        {
            EXPECT_EQ(info_->upgradeCostText->text, c.cost);
        }
        // Bars run from the base to the fully upgraded value, whatever the level.
        EXPECT_EQ(info_->attackSlider->MinValue(), 10);
        // The sum of all three steps: 10 + 4 + 3 + 5 for attack, and 100 + 20 + 30 + 5 = 155 for
        // health.
        EXPECT_EQ(info_->attackSlider->MaxValue(), 22);
        EXPECT_EQ(info_->healthSlider->MinValue(), 100);
        EXPECT_EQ(info_->healthSlider->MaxValue(), 155);
        EXPECT_EQ(info_->levelText->text, std::to_string(c.level + 1));
        EXPECT_EQ(info_->classNameText->text, "Knight");
    }
}

TEST_F(CharacterInfoTest, AnUpgradePaysTheCoinsSavesAndShowsTheNewLevel)
{
    // Coins exactly the cost; tokens enough for the first two steps.
    Open(0, 30, 50);
    // The price equals the purse, so the limit is inclusive: 50 - 50 leaves 0. The panel must
    // redraw by itself, as SetInfo is not called again.
    info_->UpgradeCharacter();

    EXPECT_EQ(store_->Coins().Value(), 0);
    EXPECT_EQ(Knight()->Level().Value(), 1);
    EXPECT_EQ(Knight()->TokensCount().Value(), 30) << "tokens are a running total, never spent";
    EXPECT_EQ(info_->levelText->text, "2");
    EXPECT_EQ(info_->attackSlider->Value(), 14);
    EXPECT_EQ(info_->attackText->text, "14+<color=green>3</color>");
    EXPECT_EQ(info_->upgradeCostText->text, "100");
    EXPECT_TRUE(info_->upgradeButton->interactable) << "the tokens reach the next step; coins play no part";

    // Read from the device's preferences and not from the store, which proves that the upgrade
    // itself saved.
    const nlohmann::json saved = SavedProgress(device_);
    EXPECT_EQ(saved["Coins"], 0);
    EXPECT_EQ(saved["CharactersProgress"][0]["Level"], 1);
}

TEST_F(CharacterInfoTest, AfterAnUpgradeTheTokensOfTheNextStepAreMissing)
{
    // 10 tokens open the first step but not the second, which needs a higher total. With 450 coins
    // left, more than the 100 it costs, only the tokens can close the button.
    Open(0, 10, 500);
    info_->UpgradeCharacter();
    EXPECT_EQ(info_->levelText->text, "2");
    EXPECT_EQ(info_->attackText->text, "14");
    EXPECT_FALSE(info_->upgradeButton->interactable);
    EXPECT_FALSE(info_->upgradeCost->ActiveSelf());
    EXPECT_EQ(store_->Coins().Value(), 450);
}

TEST_F(CharacterInfoTest, TooFewCoinsChangeNothingAndSaveNothing)
{
    // One coin short of the first step's 50, with just enough tokens, so the coins are the only
    // obstacle.
    Open(0, 10, 49);
    info_->UpgradeCharacter();
    EXPECT_EQ(store_->Coins().Value(), 49);
    EXPECT_EQ(Knight()->Level().Value(), 0);
    EXPECT_EQ(info_->levelText->text, "1");
    EXPECT_EQ(device_.Prefs().GetString(GameStateService::ProgressKey), written_) << "nothing was saved";
}

// Whatever the button shows, the upgrade tests the step and the tokens itself: a stale button, a second
// tap before the panel redraws, or a wiring without the gate buys nothing the tokens do not allow.
TEST_F(CharacterInfoTest, TheUpgradeChecksTheStepAndTheTokensItself)
{
    struct Case
    {
        int level;
        int tokens;
        const char* why;
    } cases[] = {
        {0, 9, "one token short"},
        {2, 1000, "a step of no tokens"},
        {3, 1000, "the last level"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Far more coins than a step costs, so a refusal can only come from the step or the
        // tokens.
        Open(c.level, c.tokens, 100000);
        // Open leaves the button off in these cases; switching it on imitates a stale one.
        info_->upgradeButton->interactable = true;
        info_->UpgradeCharacter();
        EXPECT_EQ(Knight()->Level().Value(), c.level);
        EXPECT_EQ(store_->Coins().Value(), 100000);
    }
}

TEST_F(CharacterInfoTest, ASecondTapBuysNoSecondStep)
{
    // The first call brings 1000 coins down to 950. The second could pay the next 100 but is
    // refused, because the total of 10 tokens stops at the first step.
    Open(0, 10, 1000);
    info_->UpgradeCharacter();
    info_->UpgradeCharacter();
    EXPECT_EQ(Knight()->Level().Value(), 1);
    EXPECT_EQ(store_->Coins().Value(), 950);
}

TEST_F(CharacterInfoTest, SelectingPicksTheShownHeroAndSaves)
{
    // No level, tokens or coins: selecting a hero asks for none of them.
    Open(0, 0, 0);
    info_->SelectCharacter();
    EXPECT_EQ(store_->SelectedCharacter().Value(), std::optional<std::string>("knight"));
    EXPECT_EQ(SavedProgress(device_)["SelectedCharacter"], "knight");
}

} // namespace
