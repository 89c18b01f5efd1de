/*
 * Checks which hero model the lobby puts on its stage and how the model is prepared for display,
 * using the small knight and rogue catalogue. Open stores a selection, creates the store, sets up
 * a stage with the spawner and runs one frame, after which the spawned model can be read. Changes
 * to the store's selection then reach the spawner without a further call. The last test leaves the
 * spawner aside and starts a card list that has no card to show.
 */
#include "LobbyTestSupport.h"

#include "game/combat/CircleRender.h"
#include "game/lobby/CharacterCardList.h"
#include "game/lobby/CharacterInfo.h"
#include "game/lobby/PlayerLobbySpawner.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace game;
using namespace game::test;

namespace
{

// Differs from the 3 that the knight's Marker uses, so an inherited layer can be told from one a
// part had of its own.
constexpr int kModelLayer = 8;

class PlayerLobbySpawnerTest : public testing::Test
{
  protected:
    PlayerLobbySpawnerTest() { WriteLobbyCatalogue(device_); }

    void Open(const nlohmann::json& selected)
    {
        // Written before the world and store exist, so that the store finds the selection when it
        // is created.
        device_.Prefs().SetString(GameStateService::ProgressKey,
                                  nlohmann::json{{"SelectedCharacter", selected}}.dump());
        world_ = device_.NewWorld();
        store_ = &CreateStore(*world_);
        engine::SceneObject& stage = world_->CreateObject("Stage");
        // Layer and position are set before the spawner runs, since the model takes both from the
        // stage.
        stage.SetLayer(kModelLayer);
        stage.GetTransform().SetPosition({5, 0, 2});
        spawner_ = &stage.AddComponent<PlayerLobbySpawner>();
        // The catalogue has to be in place before the first frame, which is when the spawner picks
        // its model.
        spawner_->creatures = LoadList(*world_, "CharacterList");
        world_->RunFrames(1);
    }

    // Gives null when nothing is spawned, which ModelName turns into "(none)".
    engine::SceneObject* Model() const { return spawner_->SpawnedCharacter().Value().Get(); }
    std::string ModelName() const { return Model() ? Model()->Name() : "(none)"; }

    TestDevice device_;
    std::unique_ptr<engine::World> world_;
    GameStateService* store_ = nullptr;
    PlayerLobbySpawner* spawner_ = nullptr;
};

TEST_F(PlayerLobbySpawnerTest, ShowsTheSelectedHeroOrElseTheFirst)
{
    struct Case
    {
        nlohmann::json selected;
        std::string shown;
    } cases[] = {
        {"rogue", "Rogue"},
        {nullptr, "Knight"},
        {"", "Knight"},
        // A selection the catalogue does not know still shows a hero.
        {"ghost", "Knight"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected.dump());
        Open(c.selected);
        EXPECT_EQ(ModelName(), c.shown);
    }
}

TEST_F(PlayerLobbySpawnerTest, FollowsTheSelectionWithOneModelAtATime)
{
    Open(nullptr);
    int notified = 0;
    // The callback runs once on subscribing, then for rogue and for the fall back to Knight,
    // giving 3. Clearing the selection adds nothing, as the Knight already stands there.
    engine::Subscription watch = spawner_->SpawnedCharacter().Subscribe([&](const auto&) { ++notified; });
    // This reference does not keep the model alive, so it turns empty once the spawner destroys
    // the knight.
    engine::Ref<engine::SceneObject> knight = spawner_->SpawnedCharacter().Value();

    store_->SelectedCharacter().Set(std::string("rogue"));
    EXPECT_EQ(ModelName(), "Rogue");
    EXPECT_FALSE(knight) << "the old model is destroyed";
    store_->SelectedCharacter().Set(std::string("ghost"));
    EXPECT_EQ(ModelName(), "Knight");
    store_->SelectedCharacter().Set(std::string(""));
    EXPECT_EQ(ModelName(), "Knight") << "clearing the selection keeps the model";
    EXPECT_EQ(notified, 3); // at once, then the two changes of model
    world_->RunFrames(1);
    // Counted after a frame, when destroyed models have left the stage, so a leftover would show
    // as a second child.
    EXPECT_EQ(spawner_->GetTransform().ChildCount(), 1u);
}

TEST_F(PlayerLobbySpawnerTest, TheModelStandsHereOnTheSpawnersLayerWithoutItsRingHudOrPointer)
{
    Open("knight");
    engine::SceneObject& model = *Model();
    EXPECT_EQ(model.GetTransform().Parent(), &spawner_->GetTransform());
    // The stage stands at (5, 0, 2), so equal positions mean the model sits on it with no offset.
    EXPECT_EQ(model.GetTransform().Position(), glm::vec3(5, 0, 2));
    EXPECT_EQ(model.Layer(), kModelLayer);
    EXPECT_EQ(model.FindChild("Body")->Layer(), kModelLayer);
    EXPECT_EQ(model.FindChild("Marker")->Layer(), 3) << "a part on a layer of its own keeps it";
    // The ring is switched off, not removed: FindChild still has to find it.
    EXPECT_FALSE(model.FindChild("Ring")->ActiveSelf());
    // Both would be drawn over the lobby's own screen rather than in the model's picture.
    EXPECT_FALSE(model.FindChild("Hud")->ActiveSelf());
    EXPECT_FALSE(model.FindChild("Arrow")->ActiveSelf());
}

TEST_F(PlayerLobbySpawnerTest, AnEmptyTemplateShowsNothing)
{
    Open("knight");
    // The knight is already on stage, so an empty template must also clear the model that was
    // there.
    spawner_->InstantiateCharacter({});
    EXPECT_EQ(Model(), nullptr);
}

// A roster left with no card to show hides its details rather than picking a card that is not there.
TEST(CharacterCardListWithoutCards, HidesTheDetails)
{
    struct Case
    {
        const char* catalogue;
        const char* progress;
        const char* why;
    } cases[] = {
        {"CharacterList", R"({"CharactersProgress": [{"Id": "ghost"}]})",
         "the one owned hero left the catalogue"},
        {"NoHeroes", "{}", "an empty catalogue, with no hero to give"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Each case gets a device of its own, so progress from the first cannot reach the second.
        TestDevice device;
        WriteLobbyCatalogue(device);
        device.Prefs().SetString(GameStateService::ProgressKey, c.progress);
        std::unique_ptr<engine::World> world = device.NewWorld();
        GameStateService& store = CreateStore(*world);
        // Taken before the list starts: 1 for the stored ghost, 0 for the empty progress. The same
        // number at the end shows that the list neither gave a hero nor dropped the unknown one.
        const std::size_t owned = store.CharacterGameStates().Count();
        engine::SceneObject& tab = world->CreateObject("Tab");
        engine::SceneObject& cardTemplate = world->CreateObject("Card", &tab.GetTransform());
        engine::SceneObject& details = world->CreateObject("Details", &tab.GetTransform());
        auto& list = tab.AddComponent<CharacterCardList>();
        // The list gets its catalogue, template, details and store before the first frame, when it
        // builds its cards from them.
        list.listData = LoadList(*world, c.catalogue);
        list.template_ = engine::Ref<CharacterCard>(cardTemplate.AddComponent<CharacterCard>());
        list.characterInfo = engine::Ref<CharacterInfo>(details.AddComponent<CharacterInfo>());
        list.gameStateService = engine::Ref<GameStateService>(store);
        world->RunFrames(1);

        EXPECT_TRUE(list.Cards().empty());
        EXPECT_FALSE(details.ActiveSelf());
        // The template is a real object in the tab, so it must be hidden even when no card is made
        // from it, or it would look like one.
        EXPECT_FALSE(cardTemplate.ActiveSelf());
        EXPECT_EQ(store.CharacterGameStates().Count(), owned);
    }
}

} // namespace
