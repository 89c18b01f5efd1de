// The heroes tab as the player meets it: the shipped catalogue and the tab's template, inside a tab menu
// (the HeroesTest scene), driven through the UI.
#include "../progress/StartupTestSupport.h"

#include "game/lobby/CharacterCard.h"
#include "game/lobby/CharacterCardList.h"
#include "game/lobby/CharacterInfo.h"
#include "game/lobby/PlayerLobbySpawner.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"

#include "engine/input/UiDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace game;
using game::test::GameDevice;

namespace
{

// The tests append child paths such as "/Details/SelectButton" to this one, so it must match the
// scene's object names exactly.
constexpr const char* kTab = "Canvas/Menu/Content/HeroesTab";

// Open must run before any other helper, because they all read the world it builds. The store and
// list pointers belong to that world and go stale when Open runs again.
class HeroesTabTest : public testing::Test
{
  protected:
    // Opens the tab's scene on a device whose stored progress is `progress` (none: a first start).
    void Open(const std::optional<nlohmann::json>& progress)
    {
        // With no progress the key stays as it is, so a first start needs a device that nothing
        // has been stored on yet.
        if (progress)
        {
            device_.Prefs().SetString(GameStateService::ProgressKey, progress->dump());
        }
        world_ = device_.NewWorld();
        // gtest's ASSERT macros need a void function, so Open hands its results over through the
        // fields.
        ASSERT_EQ(RunStartup(*world_, std::string("HeroesTest")), 0);
        world_->RunFrames(1);
        store_ = world_->FindFirst<GameStateService>();
        list_ = world_->FindByPath(kTab)->GetComponent<CharacterCardList>();
        ASSERT_NE(list_, nullptr);
    }

    // Reads the device's preferences and not the live store, so a value found here was really
    // saved. The "{}" fallback keeps the parse from throwing when nothing was written.
    nlohmann::json Saved() const
    {
        return nlohmann::json::parse(device_.Prefs().GetString(GameStateService::ProgressKey, "{}"));
    }

    std::vector<std::string> CardIds() const
    {
        std::vector<std::string> ids;
        for (CharacterCard* card : list_->Cards())
        {
            ids.push_back(card->Data()->Id);
        }
        return ids;
    }

    // Collects every highlighted card, so comparing with a list of one also proves that no second
    // card is highlighted.
    std::vector<std::string> SelectedCardIds() const
    {
        std::vector<std::string> ids;
        for (CharacterCard* card : list_->Cards())
        {
            if (card->selectEffect->ActiveSelf())
            {
                ids.push_back(card->Data()->Id);
            }
        }
        return ids;
    }

    CharacterInfo& Details() const { return *list_->characterInfo; }
    // A missing spawner and a missing model both read as "(none)", so a test fails on a plain text
    // mismatch and not on a null pointer.
    std::string ShownModel() const
    {
        auto* spawner = world_->FindFirst<PlayerLobbySpawner>();
        engine::SceneObject* model = spawner ? spawner->SpawnedCharacter().Value().Get() : nullptr;
        return model ? model->Name() : "(none)";
    }
    int Page() const { return world_->FindFirst<engine::PageView>()->CurrentPage().Value(); }

    // Declared before the world so that it is destroyed after it; members go in reverse order.
    GameDevice device_;
    std::unique_ptr<engine::World> world_;
    GameStateService* store_ = nullptr;
    CharacterCardList* list_ = nullptr;
};

// Builds one entry of CharactersProgress. Level counts the steps already bought, from 0, while
// cards and details show one more: level 1 reads "2".
nlohmann::json Hero(const std::string& id, int level = 0, int tokens = 0, bool seen = false)
{
    // Each inner pair starts with a string, which makes the JSON library build an object here and
    // not an array of arrays.
    return {{"Id", id}, {"StarCount", 0}, {"TokensCount", tokens}, {"Level", level}, {"HasBeenSeen", seen}};
}

// HasBeenSeen is still false in the saved entry, which tells the gift's own save from the one a
// visit makes, since a visit sets it.
TEST_F(HeroesTabTest, ANewPlayerIsGivenTheFirstHeroAndItIsSavedAtOnce)
{
    Open(std::nullopt);
    EXPECT_EQ(CardIds(), std::vector<std::string>{"warrior"});
    EXPECT_EQ(SelectedCardIds(), std::vector<std::string>{"warrior"});
    EXPECT_EQ(Details().classNameText->text, "Warrior");
    EXPECT_EQ(world_->FindByPath(std::string(kTab) + "/Count")->GetComponent<engine::TextLabel>()->text,
              "Owned 1 of 3");
    // Still on the home page: no visit has saved anything yet, the gift itself was saved.
    ASSERT_EQ(Page(), 0);
    const nlohmann::json saved = Saved();
    ASSERT_EQ(saved["CharactersProgress"].size(), 1u);
    EXPECT_EQ(saved["CharactersProgress"][0]["Id"], "warrior");
    EXPECT_EQ(saved["CharactersProgress"][0]["HasBeenSeen"], false);
}

// The heroes are stored as caster, then warrior, but expected as warrior, then caster, so the
// order cannot come from the stored progress. Without a usable selection the first card is picked.
TEST_F(HeroesTabTest, CardsStandInCatalogueOrderAndTheSelectedHeroIsPicked)
{
    struct Case
    {
        nlohmann::json selected;
        std::string picked;
    } cases[] = {
        {"caster", "caster"},
        {"ghost", "warrior"}, // a hero with no card
        {"", "warrior"},
        {nullptr, "warrior"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected.dump());
        Open(nlohmann::json{{"CharactersProgress", {Hero("caster", 2), Hero("warrior", 1)}},
                            {"SelectedCharacter", c.selected}});
        EXPECT_EQ(CardIds(), (std::vector<std::string>{"warrior", "caster"}));
        EXPECT_EQ(SelectedCardIds(), std::vector<std::string>{c.picked});
        EXPECT_EQ(Details().ShownCharacter()->Id, c.picked);
    }
}

TEST_F(HeroesTabTest, CardsShowLevelFromOneAndTheTokenBarOfTheNextStep)
{
    // The warrior's thresholds: 10, 30, 60, ...; all eight steps take 720 tokens.
    Open(nlohmann::json{{"CharactersProgress", {Hero("warrior", 1, 17), Hero("caster", 8, 900)}}});
    // At level 1 the bar runs from the threshold already passed, 10, to the next, 30, and the 17
    // tokens lie between them.
    std::vector<CharacterCard*> cards = list_->Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->levelLabel->text, "2");
    EXPECT_EQ(cards[0]->experienceSlider->MinValue(), 10);
    EXPECT_EQ(cards[0]->experienceSlider->MaxValue(), 30);
    EXPECT_EQ(cards[0]->experienceSlider->Value(), 17);
    EXPECT_EQ(cards[0]->classNameLabel->text, "Warrior");
    // The caster at its last level: both ends of the bar meet.
    EXPECT_EQ(cards[1]->levelLabel->text, "9");
    EXPECT_EQ(cards[1]->experienceSlider->MinValue(), cards[1]->experienceSlider->MaxValue());

    // The bar follows the hero's tokens and level as they change.
    store_->CharacterGameStates()[0]->TokensCount().Set(25);
    // No frame runs after Set, so the slider has to change within the call.
    EXPECT_EQ(cards[0]->experienceSlider->Value(), 25);
    // Level 2 moves the start of the bar from 10 to 30, although the hero holds only 25 tokens.
    store_->CharacterGameStates()[0]->Level().Set(2);
    EXPECT_EQ(cards[0]->levelLabel->text, "3");
    EXPECT_EQ(cards[0]->experienceSlider->MinValue(), 30);
}

TEST_F(HeroesTabTest, EveryVisitToTheTabMarksHeroesSeenAndSaves)
{
    Open(nlohmann::json{{"CharactersProgress", {Hero("warrior"), Hero("archer")}}});
    engine::UiDriver ui(*world_);
    // The page index is already the roster's after one frame. Tests that go on to click inside the
    // tab run 30 frames first, so that the page has slid into place.
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Heroes"));
    world_->RunFrames(1);
    ASSERT_EQ(Page(), CharacterCardList::RosterPage);
    const nlohmann::json saved = Saved();
    for (const nlohmann::json& hero : saved["CharactersProgress"])
    {
        EXPECT_EQ(hero["HasBeenSeen"], true) << hero.dump();
    }

    // A second visit, with every hero already seen, saves too.
    store_->Coins().Set(7);
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Home"));
    world_->RunFrames(1);
    EXPECT_NE(Saved()["Coins"], 7) << "leaving the tab saves nothing";
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Heroes"));
    world_->RunFrames(1);
    EXPECT_EQ(Saved()["Coins"], 7);
}

TEST_F(HeroesTabTest, ClickingACardShowsItsHeroAndModel)
{
    Open(nlohmann::json{{"CharactersProgress", {Hero("warrior"), Hero("archer")}}});
    engine::UiDriver ui(*world_);
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Heroes"));
    world_->RunFrames(30);
    EXPECT_EQ(ShownModel(), "Warrior");

    // Cards follow the catalogue, so the archer comes second here, after the warrior.
    CharacterCard* archer = list_->Cards()[1];
    ASSERT_TRUE(ui.Click(archer->Object().Path()));
    EXPECT_EQ(SelectedCardIds(), std::vector<std::string>{"archer"});
    EXPECT_EQ(Details().classNameText->text, "Archer");
    EXPECT_EQ(ShownModel(), "Archer") << "the model is the hero on view, selected or not";
    // A tap on a card changes only the hero on view; the selection is still null or empty, which
    // value_or treats alike. The select button below is what sets and saves it.
    EXPECT_EQ(store_->SelectedCharacter().Value().value_or(""), "");

    ASSERT_TRUE(ui.Click(std::string(kTab) + "/Details/SelectButton"));
    EXPECT_EQ(Saved()["SelectedCharacter"], "archer");
}

TEST_F(HeroesTabTest, TheUpgradeButtonBuysAStepOnce)
{
    // Ten tokens just meet the warrior's first threshold of 10, and the step costs 50 of the 120
    // coins, leaving 70. The second threshold is 30, so coins alone would not buy another.
    Open(nlohmann::json{{"Coins", 120}, {"CharactersProgress", {Hero("warrior", 0, 10)}}});
    engine::UiDriver ui(*world_);
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Heroes"));
    world_->RunFrames(30);
    const std::string button = std::string(kTab) + "/Details/UpgradeButton";
    EXPECT_EQ(ui.LabelText(button + "/Cost/Label"), "50");
    ASSERT_TRUE(ui.Click(button));
    // The tokens reach no second step: the button greys out, and a tap on it buys nothing.
    EXPECT_FALSE(ui.Click(button));
    EXPECT_EQ(store_->Coins().Value(), 70);
    EXPECT_EQ(Saved()["CharactersProgress"][0]["Level"], 1);
    EXPECT_EQ(ui.LabelText(std::string(kTab) + "/Details/Level/Label"), "2");
}

TEST_F(HeroesTabTest, DraggingAcrossThePictureTurnsTheModelNotThePage)
{
    Open(nlohmann::json{{"CharactersProgress", {Hero("warrior")}}});
    engine::UiDriver ui(*world_);
    ASSERT_TRUE(ui.Click("Canvas/Tabs/Heroes"));
    world_->RunFrames(30);
    const std::optional<engine::UiRect> picture = ui.ScreenRect(std::string(kTab) + "/Details/Model");
    ASSERT_TRUE(picture);
    // The spawner's own transform is measured, since the drag turns the spawner and the model with
    // it.
    engine::Transform& turned = world_->FindFirst<PlayerLobbySpawner>()->GetTransform();
    const glm::quat before = turned.LocalRotation();

    const float x = picture->x + picture->width / 2;
    const float y = picture->y + picture->height / 2;
    ui.PointerDown(x, y);
    // The drag comes in two moves, 10 and then 30 pixels further right, so the turn has to add up
    // over moves to 40.
    ui.Drag(x + 10, y);
    ui.Drag(x + 40, y + 200); // only the horizontal part counts
    ui.PointerUp(x + 40, y + 200);
    // Time after the release would let the page snap away or the model turn on, and the checks
    // below would show either.
    world_->RunFrames(30);

    EXPECT_EQ(Page(), CharacterCardList::RosterPage);
    // 40 pixels right at half a degree each: 20 degrees about the up axis, one way.
    const glm::quat turn = glm::inverse(before) * turned.LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 20.0f, 0.01f);
    EXPECT_NEAR(std::abs(glm::axis(turn).y), 1.0f, 1e-4f);
    // This product is the quaternion's y component, about -0.17 for a turn of -20 degrees. Its
    // sign gives the direction, which the angle and the absolute axis above leave open.
    EXPECT_LT(glm::axis(turn).y * glm::sin(glm::angle(turn) / 2), 0.0f)
        << "dragging right turns it the negative way about its up axis";
}

} // namespace
