// The player spawner with the shipped catalogue and hero templates: which hero comes, what it
// brings from the lobby and from its previous life, and where the camera looks and how wide.
#include "../combat/CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/PlayerController.h"
#include "game/growth/AttackUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceBar.h"
#include "game/growth/ExperienceBarSpawnerHelper.h"
#include "game/growth/HealthUpgrader.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/GameStateService.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/scene/AssetStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using game::PlayerController;
using game::PlayerSpawner;
using game::PlayerType;

// A match scene with the progress store, the main camera that follows and the joystick.
class MatchScene
{
  public:
    // The camera and the follow component share one object. AddSpawner hands the spawner the
    // follow component, while the tests read the resulting view size from the camera beside it.
    // The size of 10 is the starting value that the view test's thresholds are worked out from.
    MatchScene()
    {
        store = &world->CreateObject("Progress").AddComponent<game::GameStateService>();
        engine::SceneObject& view = world->CreateObject("Main Camera");
        camera = &view.AddComponent<engine::Camera>();
        camera->main = true;
        camera->orthographicSize = 10.0f;
        follow = &view.AddComponent<engine::FollowCamera>();
        stick = &world->CreateObject("Joystick").AddComponent<engine::Joystick>();
    }

    // The lobby's state: the selected hero and the owned heroes with their levels.
    void Lobby(std::optional<std::string> selected, const std::vector<std::pair<std::string, int>>& owned)
    {
        // Each hero has to be added before its level is set, because the state that
        // FindCharacterState returns is dereferenced without a check. Ids outside the catalogue go
        // in the same way, which the "nobody" case relies on.
        for (const auto& [id, level] : owned)
        {
            store->AddCharacter(id);
            store->FindCharacterState(id)->Level().Set(level);
        }
        store->SelectedCharacter().Set(std::move(selected));
    }

    // Call this after Lobby and before the world runs. Tests still change fields on the returned
    // spawner, such as its spawn points, and those changes have to be in place before its first
    // spawn.
    PlayerSpawner& AddSpawner()
    {
        engine::SceneObject& object = world->CreateObject("PlayerSpawner");
        PlayerSpawner& spawner = object.AddComponent<PlayerSpawner>();
        spawner.joystick = engine::Ref<engine::Joystick>(*stick);
        spawner.cam = engine::Ref<engine::FollowCamera>(*follow);
        spawner.gameStateService = engine::Ref<game::GameStateService>(*store);
        spawner.charactersList = world->Assets().DataOf<game::CharacterListData>("CharacterList");
        // The waits in the tests are built on these two values. A run of 0.6 passes the 0.5 of
        // spawn effect, and a respawn takes at least 3 + 0.5 = 3.5 after the death, so the tests
        // look for the next hero 5 seconds after it.
        spawner.respawnTime = 3;
        spawner.spawnAnimation = 0.5f;
        return spawner;
    }

    // Null until the first hero has been made. After a death it keeps returning the fallen hero
    // until the next one replaces it, so callers compare pointers to tell the two lives apart.
    static PlayerController* Hero(const PlayerSpawner& spawner)
    {
        engine::SceneObject* hero = spawner.creature.Get();
        return hero ? hero->GetComponent<PlayerController>() : nullptr;
    }

    // What the hero's own template gives, before any lobby upgrade.
    std::pair<int32_t, int32_t> BaseAttackAndHealth(const std::string& id)
    {
        // Reads the template in the catalogue rather than a hero in the scene, so bonuses given to
        // a spawned copy do not leak into the expected values. The id must be one the catalogue
        // knows, since the result of Find is used unchecked; the table therefore passes the hero
        // expected to appear, not the one selected.
        auto list = world->Assets().DataOf<game::CharacterListData>("CharacterList");
        const PlayerController* model = list->Find(id)->Template.Root()->GetComponent<PlayerController>();
        return {model->AttackPower, model->mortalCharacter->MaxHP};
    }

    // The world owns the objects behind the raw pointers below, so they are valid only as long as
    // it lives. Its initializer runs before the constructor body, which already needs it.
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    game::GameStateService* store = nullptr;
    engine::Camera* camera = nullptr;
    engine::FollowCamera* follow = nullptr;
    engine::Joystick* stick = nullptr;
};

// GoogleTest builds a new fixture for each test, so each test starts with its own world, store and
// camera.
class PlayerSpawnerTest : public ::testing::Test, public MatchScene
{
};

TEST_F(PlayerSpawnerTest, TheHeroComesFromTheSelectionWithItsLobbyUpgrades)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> selected;
        std::vector<std::pair<std::string, int>> owned;
        PlayerType type;
        const char* id;
        int32_t attackBonus;
        int32_t healthBonus;
        // How many times the log must report falling back to the warrior: 1 when the selected id
        // is not in the catalogue, 0 when there is no selection or a known one.
        size_t unknownLines;
    };
    // Bonuses add up over the lobby levels: an archer at level 2 gets 6 + 7 = 13 attack and 25 +
    // 30 = 55 health, and level 0 adds nothing. With an empty selection the warrior comes without
    // bonuses even though it is owned at level 2, whereas after an unknown selection it does get
    // the upgrades of its own level.
    const Case cases[] = {
        {"no selection", std::nullopt, {{"archer", 2}}, PlayerType::Warrior, "warrior", 0, 0, 0},
        {"an empty selection", std::string(), {{"warrior", 2}}, PlayerType::Warrior, "warrior", 0, 0, 0},
        {"archer at lobby level 2",
         "archer",
         {{"warrior", 1}, {"archer", 2}},
         PlayerType::Archer,
         "archer",
         6 + 7,
         25 + 30,
         0},
        {"caster at lobby level 1", "caster", {{"caster", 1}}, PlayerType::Caster, "caster", 7, 20, 0},
        {"caster at lobby level 0", "caster", {{"caster", 0}}, PlayerType::Caster, "caster", 0, 0, 0},
        // A selection the catalogue no longer knows: its first hero, with that hero's own upgrades.
        {"an unknown hero",
         "nobody",
         {{"nobody", 3}, {"warrior", 1}},
         PlayerType::Warrior,
         "warrior",
         4,
         40,
         1},
        {"an unknown hero not owned", "nobody", {}, PlayerType::Warrior, "warrior", 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MatchScene fresh; // a scene of its own
        engine::LogCapture log;
        fresh.Lobby(c.selected, c.owned);
        PlayerSpawner& spawner = fresh.AddSpawner();
        fresh.world->RunFor(0.6);
        PlayerController* hero = Hero(spawner);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->playerType, c.type);
        EXPECT_EQ(spawner.HeroId(), c.id);
        const auto [attack, health] = fresh.BaseAttackAndHealth(c.id);
        EXPECT_EQ(hero->AttackPower, attack + c.attackBonus);
        EXPECT_EQ(hero->MortalCharacter()->MaximumHP.Value(), health + c.healthBonus);
        // A first hero arrives with full health: the lobby bonus goes to the current value as well
        // as to the maximum.
        EXPECT_EQ(hero->MortalCharacter()->Health.Value(), health + c.healthBonus);
        EXPECT_EQ(hero->Joystick.Get(), fresh.stick);
        EXPECT_EQ(log.Count("in the catalogue; spawning \"warrior\" instead"), c.unknownLines);
    }
}

TEST_F(PlayerSpawnerTest, ARespawnedHeroKeepsItsMatchLevelAndGetsItsLobbyUpgradesAgain)
{
    Lobby("archer", {{"archer", 2}});
    PlayerSpawner& spawner = AddSpawner();
    world->RunFor(0.6);
    // Held as a Ref because this hero dies and is replaced later in the test; the Ref can be
    // checked before the old hero is used again.
    engine::Ref<PlayerController> first(*Hero(spawner));
    game::CharacterExperience* experience = first->characterExperience.Get();
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(experience->Level().Value(), 1);
    // The thresholds are indexed by level minus one, so entry 3 is the total needed for level 4.
    // The 2 points on top show what a respawn keeps: the next hero has the level but exactly the
    // threshold, without the surplus.
    const int32_t levelFour = experience->levelExperience.at(3);
    experience->Award(levelFour + 2);
    ASSERT_EQ(experience->Level().Value(), 4);
    // A kill, whatever the level-up offer drew before it: the archer dodges now and then.
    first->MortalCharacter()->DodgeProbability = 0.0f;
    // With the dodge chance at zero the hit cannot be evaded, and the amount is far beyond the
    // hero's health, so one call is enough.
    first->MortalCharacter()->ApplyDamage(100000);
    ASSERT_TRUE(first->MortalCharacter()->IsDead.Value());

    world->RunFor(1.5);
    EXPECT_EQ(Hero(spawner), first.Get()); // still waiting out the respawn time
    // Together with the 1.5 before it this makes 5 seconds since the death, past the 3 of respawn
    // time and the 0.5 of spawn effect.
    world->RunFor(3.5);
    PlayerController* second = Hero(spawner);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first.Get());
    EXPECT_EQ(second->characterExperience->Level().Value(), 4);
    EXPECT_EQ(second->characterExperience->Experience().Value(), levelFour);
    const auto [attack, health] = BaseAttackAndHealth("archer");
    // On top of the lobby bonus, the growth of the level it comes back at, once, and to the maximum only.
    const auto* attackGrowth = second->Object().GetComponent<game::AttackUpgrader>();
    const auto* healthGrowth = second->Object().GetComponent<game::HealthUpgrader>();
    ASSERT_TRUE(attackGrowth && healthGrowth);
    // The 13 is the archer's lobby bonus of 6 + 7. Entry 3 is the growth belonging to level 4; the
    // entries for levels 2 and 3 are not added to it.
    EXPECT_EQ(second->AttackPower, attack + 13 + attackGrowth->increasingValuesPerLevel.at(3));
    EXPECT_EQ(second->MortalCharacter()->MaximumHP.Value(),
              health + 55 + healthGrowth->increasingValuesPerLevel.at(3));
    EXPECT_EQ(second->MortalCharacter()->Health.Value(), health + 55);

    // The dead hero no longer speaks for the next one.
    ASSERT_TRUE(first);
    first->characterExperience->Award(1000);
    EXPECT_EQ(spawner.lastPlayerLevel, 4);
    // The second hero stands exactly at the level 4 threshold, so the difference to entry 4 takes
    // it exactly to level 5. Reaching a threshold is enough; it need not be passed.
    second->characterExperience->Award(second->characterExperience->levelExperience.at(4) - levelFour);
    EXPECT_EQ(spawner.lastPlayerLevel, 5);
}

// The match screen's bar follows whichever hero the spawner made last: the respawned hero's values
// at once, and nothing more from the dead one.
TEST_F(PlayerSpawnerTest, TheExperienceBarFollowsTheRespawnedHero)
{
    Lobby("warrior", {{"warrior", 1}});
    engine::SceneObject& screen = world->CreateObject("Experience Bar");
    auto& bar = screen.AddComponent<game::ExperienceBar>();
    auto& expText = world->CreateObject("Exp").AddComponent<engine::TextLabel>();
    auto& lvlText = world->CreateObject("Level").AddComponent<engine::TextLabel>();
    bar.slider = engine::Ref<engine::Slider>(world->CreateObject("Bar").AddComponent<engine::Slider>());
    bar.expTextLabel = engine::Ref<engine::TextLabel>(expText);
    bar.lvlTextLabel = engine::Ref<engine::TextLabel>(lvlText);
    PlayerSpawner& spawner = AddSpawner();
    // The helper links the bar to the spawner, and it is in place before the world first runs, so
    // the first hero's arrival already reaches the bar.
    auto& helper = world->CreateObject("Bar Helper").AddComponent<game::ExperienceBarSpawnerHelper>();
    helper.experienceBar = engine::Ref<game::ExperienceBar>(bar);
    helper.spawner = engine::Ref<PlayerSpawner>(spawner);
    world->RunFor(0.6);

    engine::Ref<PlayerController> first(*Hero(spawner));
    game::CharacterExperience* experience = first->characterExperience.Get();
    ASSERT_NE(experience, nullptr);
    EXPECT_EQ(bar.characterExperience.Get(), experience);
    // Entry 2 is the total for level 3, and the extra point leaves the hero just inside that
    // level.
    const int32_t levelThree = experience->levelExperience.at(2);
    experience->Award(levelThree + 1);
    ASSERT_EQ(lvlText.text, "3");
    const std::string shownAtDeath = expText.text;
    first->MortalCharacter()->DodgeProbability = 0.0f;
    first->MortalCharacter()->ApplyDamage(100000);
    // One second is well within the respawn time of 3, so no new hero can have changed the text
    // yet.
    world->RunFor(1.0);
    EXPECT_EQ(expText.text, shownAtDeath) << "the bar keeps the fallen hero's values until the next comes";

    world->RunFor(4.0);
    PlayerController* second = Hero(spawner);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first.Get());
    EXPECT_EQ(bar.characterExperience.Get(), second->characterExperience.Get());
    EXPECT_EQ(lvlText.text, "3");
    // The text counts experience within the current level. The new hero starts at the level 3
    // threshold, so it shows 0, and the point the first hero had beyond it is gone.
    EXPECT_EQ(expText.text, "0/" + std::to_string(second->characterExperience->MaxExpInLevel().Value()));

    ASSERT_TRUE(first);
    first->characterExperience->Award(1000); // the corpse's updates no longer reach the bar
    EXPECT_EQ(lvlText.text, "3");
    // From 0 within the level, 2 points must show as 2, which proves that the bar listens to the
    // new hero and has not merely stopped updating.
    second->characterExperience->Award(2);
    EXPECT_EQ(expText.text, "2/" + std::to_string(second->characterExperience->MaxExpInLevel().Value()));
}

TEST_F(PlayerSpawnerTest, TheCameraWatchesThePlaceThenTheHerosModel)
{
    Lobby("warrior", {{"warrior", 0}});
    engine::SceneObject& point = world->CreateObject("Spawn Point");
    point.GetTransform().SetPosition(glm::vec3(7, 0, 7));
    PlayerSpawner& spawner = AddSpawner();
    spawner.SpawnPoints = {engine::Ref<engine::Transform>(point.GetTransform())};
    // A longer effect than the default leaves room to look at both stages: at 0.5 the place is
    // still being shown, and at 1.1 the hero has arrived.
    spawner.spawnAnimation = 1.0f;
    world->RunFor(0.5);
    EXPECT_EQ(follow->target.Get(), &point.GetTransform());
    world->RunFor(0.6);
    PlayerController* hero = Hero(spawner);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetTransform().Position(), glm::vec3(7, 0, 7));
    // The expected target is the transform of the object that carries the Animator, looked up
    // through the hero's hierarchy.
    engine::Animator* model = hero->Object().GetComponentInChildren<engine::Animator>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(follow->target.Get(), &model->GetTransform());
}

// The scene's view stays while the range ring and a unit round it fit across the portrait
// screen (half the height times 1080 / 1920); past that the view widens over a second just
// enough, and it comes back no further than the scene's view when the reach shrinks.
TEST_F(PlayerSpawnerTest, TheViewFitsTheHerosRangeRingAndNeverNarrows)
{
    Lobby("warrior", {{"warrior", 0}});
    PlayerSpawner& spawner = AddSpawner();
    ASSERT_EQ(spawner.viewMargin, 1.0f);
    world->RunFor(1.0);
    PlayerController* hero = Hero(spawner);
    ASSERT_NE(hero, nullptr);
    game::AttackRange* range = hero->Object().GetComponentInChildren<game::AttackRange>();
    ASSERT_NE(range, nullptr);
    ASSERT_GT(range->Radius.Value(), 0.0f);
    EXPECT_EQ(camera->orthographicSize, 10.0f); // the warrior's reach fits

    range->Radius.Set(4.5f); // (4.5 + 1) x 1920 / 1080 = 9.78 fits in 10
    world->RunFor(1.2);
    EXPECT_EQ(camera->orthographicSize, 10.0f);

    range->Radius.Set(5.0f); // (5 + 1) x 1920 / 1080 = 10.67
    world->RunFor(0.5);
    EXPECT_GT(camera->orthographicSize, 10.0f);
    EXPECT_LT(camera->orthographicSize, 10.6f);
    world->RunFor(0.6);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.0f * 1920.0f / 1080.0f);

    range->Radius.Set(1.0f);
    world->RunFor(1.2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f);
}

// The screen's shape and the camera's tilt: looking down at 54.46 degrees a ground circle shows
// 0.814 of its size up the screen, its full size across.
TEST(PlayerSpawnerViewTest, TheFitFollowsTheScreensShapeAndTheCamerasTilt)
{
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat tilted = glm::angleAxis(glm::radians(54.46f), glm::vec3(1.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* name;
        float reach;
        float aspect;
        glm::quat eye;
        float size;
    };
    const Case cases[] = {
        {"portrait, fits", 6.0f, 0.5625f, tilted, 11.0f},
        {"portrait, too wide", 7.0f, 0.5625f, tilted, 7.0f / 0.5625f},
        {"landscape, fits", 13.0f, 16.0f / 9.0f, tilted, 11.0f},
        {"landscape, too tall", 14.0f, 16.0f / 9.0f, tilted, 14.0f * 0.81372f},
        {"landscape, level camera", 14.0f, 16.0f / 9.0f, level, 11.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PlayerSpawner::FittedViewSize(11.0f, c.reach, c.aspect, c.eye), c.size, 1e-3f);
    }
}

} // namespace
