// The "Game" map as shipped: it loads, every spawn place lies on the walled field, no two
// randomised spawners share an area, its enemies drop keys and drop tables that add up, and the
// player spawner makes the selected hero, or the one the command line picked for the run.
#include "game/GameSetup.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/AttackRange.h"
#include "game/combat/PlayerController.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/IncreaseAttackRangeAbility.h"
#include "game/match/GameKey.h"
#include "game/match/LockedItem.h"
#include "game/match/StarBadge.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/GameStateService.h"
#include "game/spawning/KeySpawner.h"
#include "game/spawning/OnDeathSpawner.h"
#include "game/spawning/PlayerSpawner.h"
#include "game/spawning/RandomizedSpawner.h"
#include "game/spawning/SpawnArea.h"
#include "game/spawning/Spawner.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace
{

// The inside of the walls.
constexpr float FieldHalfSize = 20.0f;

// Every call builds a world of its own, so a pick, a selection or a spawned hero in one case can't
// reach the next. A failed load is only recorded, and the world still comes back; the callers' own
// asserts then stop a test that finds the scene empty.
std::unique_ptr<engine::World> GameMap()
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    const engine::LoadResult loaded = world->LoadScene("Game");
    EXPECT_TRUE(loaded) << loaded.error;
    return world;
}

// Height is ignored and both comparisons are strict, so something that just touches a wall counts
// as off the field. With a margin of 3, x = 16.9 passes and x = 17 fails, because 17 + 3 is not
// below 20.
bool OnTheField(const glm::vec3& at, float margin = 0.0f)
{
    return std::abs(at.x) + margin < FieldHalfSize && std::abs(at.z) + margin < FieldHalfSize;
}

// No frame is run here, so the places are checked as the loaded scene holds them.
TEST(GameMapTest, EverySpawnPlaceIsOnTheFieldAndEachAreaServesOneSpawner)
{
    auto world = GameMap();
    const auto spawners = world->FindAll<game::Spawner>();
    const auto wild = world->FindAll<game::RandomizedSpawner>();
    // These two guards matter because the loops below would pass without checking anything if a
    // list were empty.
    ASSERT_GE(spawners.size(), 2u) << "the hero's spawner and at least one plain one";
    ASSERT_FALSE(wild.empty());

    for (const game::Spawner* spawner : spawners)
    {
        EXPECT_TRUE(OnTheField(spawner->GetTransform().Position())) << spawner->Object().Path();
        for (const auto& point : spawner->SpawnPoints)
        {
            ASSERT_TRUE(point) << spawner->Object().Path();
            EXPECT_TRUE(OnTheField(point->Position())) << spawner->Object().Path();
        }
    }
    // One set serves all the spawners, so an area is caught both when two spawners name it and
    // when one spawner lists it twice.
    std::set<const game::SpawnArea*> areas;
    for (const game::RandomizedSpawner* spawner : wild)
    {
        ASSERT_FALSE(spawner->waves.empty()) << spawner->Object().Path();
        for (const game::WaveConfig& wave : spawner->waves)
        {
            EXPECT_FALSE(wave.Creatures.empty()) << spawner->Object().Path();
            EXPECT_GT(wave.Probability, 0.0f) << spawner->Object().Path();
            EXPECT_LE(wave.Probability, 1.0f) << spawner->Object().Path();
        }
        // Either kind of place is enough; this fails only for a spawner with neither areas nor
        // points.
        ASSERT_FALSE(spawner->spawnAreas.empty() && spawner->spawnPoints.empty()) << spawner->Object().Path();
        for (const auto& area : spawner->spawnAreas)
        {
            ASSERT_TRUE(area) << spawner->Object().Path();
            EXPECT_TRUE(areas.insert(area.Get()).second) << spawner->Object().Path() << " shares an area";
            // The longer half is used as the margin on both axes. An area of 6 by 2 gives halves
            // of 3 and 1, so its centre must lie within 17 of the middle both ways, which is
            // stricter than the short side needs.
            const glm::vec2 half = area->Size() / 2.0f;
            const glm::vec3 centre = area->GetTransform().Position();
            EXPECT_TRUE(OnTheField(centre, std::max(half.x, half.y))) << spawner->Object().Path();
        }
    }
}

TEST(GameMapTest, TheMatchIsAboutThreeMinutesAndItsVerdictIsWithinReach)
{
    auto world = GameMap();
    const game::StarBadgeGameMechanic* match = world->FindFirst<game::StarBadgeGameMechanic>();
    ASSERT_NE(match, nullptr);
    // Three minutes is 180 seconds, and half a minute is allowed either way.
    EXPECT_GE(match->maxTime, 150);
    EXPECT_LE(match->maxTime, 210);
    EXPECT_GE(match->minimumBadgeCountToWin, 1);
    EXPECT_GE(match->maxBadgeCount, match->minimumBadgeCountToWin);
    EXPECT_TRUE(match->playerSpawner);
    EXPECT_TRUE(match->gameStateService);
    EXPECT_FALSE(match->tutorialSteps.empty());
    // More badges than a win needs, and every one the early end asks for lies on the map once the
    // scattered ones have been placed.
    world->RunFrames(1);
    const auto badges = world->FindAll<game::StarBadge>();
    // The win count must be exceeded, while the early end's count need only be met. With a minimum
    // of 1 and a maximum of 3, three badges are enough; with both at 1, two are needed.
    EXPECT_GT(static_cast<int>(badges.size()), match->minimumBadgeCountToWin);
    EXPECT_GE(static_cast<int>(badges.size()), match->maxBadgeCount);
    for (const game::StarBadge* badge : badges)
    {
        EXPECT_TRUE(OnTheField(badge->GetTransform().Position(), 0.5f)) << badge->Object().Path();
    }
    EXPECT_GE(world->FindAll<game::LockedItem>().size(), 2u);
}

// Keys come from the enemies: every kind the map spawns may drop one, and its drop table never
// promises more than certainty at any second of the match (later entries would never drop).
TEST(GameMapTest, EveryEnemyKindDropsKeysAndATableThatAddsUp)
{
    auto world = GameMap();
    const game::StarBadgeGameMechanic* match = world->FindFirst<game::StarBadgeGameMechanic>();
    ASSERT_NE(match, nullptr);
    // A set of template roots, so a creature listed in several waves is examined once. An unset
    // creature goes in as null and is stopped by the assert at the top of the loop over the kinds.
    std::set<const engine::SceneObject*> kinds;
    for (const game::RandomizedSpawner* spawner : world->FindAll<game::RandomizedSpawner>())
    {
        for (const game::WaveConfig& wave : spawner->waves)
        {
            for (const auto& creature : wave.Creatures)
            {
                kinds.insert(creature.Root());
            }
        }
    }
    ASSERT_GE(kinds.size(), 3u);
    for (const engine::SceneObject* kind : kinds)
    {
        ASSERT_NE(kind, nullptr);
        SCOPED_TRACE(kind->Name());
        const auto* mortal = kind->GetComponent<game::MortalCharacter>();
        const auto* keys = kind->GetComponent<game::KeySpawner>();
        ASSERT_NE(keys, nullptr);
        // The key spawner, like the drop table below, must refer to the character on its own
        // template.
        EXPECT_EQ(keys->mortalCharacter.Get(), mortal);
        EXPECT_NE(keys->keyTemplate.Get(), nullptr);
        EXPECT_GT(keys->dropChance, 0.0f);
        EXPECT_LE(keys->dropChance, 1.0f);
        EXPECT_GE(keys->minKeysCount, 1);
        EXPECT_GE(keys->maxKeysCount, keys->minKeysCount);

        const auto* table = kind->GetComponent<game::OnDeathSpawner>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->mortalCharacter.Get(), mortal);
        for (const game::TemplateSpawnProbability& entry : table->templates)
        {
            EXPECT_TRUE(entry.template_);
        }
        // Whole seconds are sampled from 0 to half a minute past the match's time, both ends
        // included: a match of 180 seconds gives 211 samples.
        for (int second = 0; second <= match->maxTime + 30; ++second)
        {
            // Only entries open at the same second are added together. Chances of 0.7 and 0.6 are
            // fine while their times never meet, but a second at which both are open gives 1.3 and
            // fails.
            float sum = 0.0f;
            for (const game::TemplateSpawnProbability& entry : table->templates)
            {
                sum += entry.IsOpenAt(static_cast<float>(second)) ? entry.probability : 0.0f;
            }
            EXPECT_LE(sum, 1.0f) << "at second " << second;
        }
    }
}

TEST(GameMapTest, ThePlayerSpawnerMakesTheSelectedHeroUnlessTheRunPicksAnother)
{
    struct Case
    {
        std::optional<std::string> selected;
        std::optional<std::string> picked;
        const char* spawned;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "warrior"}, // nothing chosen yet: the catalogue's first
        {"caster", std::nullopt, "caster"},
        {"caster", "archer", "archer"},
        {std::nullopt, "archer", "archer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.spawned);
        auto world = GameMap();
        game::GameStateService* store = world->FindFirst<game::GameStateService>();
        ASSERT_NE(store, nullptr);
        // The selection and the pick are both in place before the first frame runs. Setting an
        // empty selection stands for a player who has chosen nothing.
        store->SelectedCharacter().Set(c.selected);
        if (c.picked)
        {
            std::string error;
            ASSERT_TRUE(game::PlayerSpawner::Pick(*world, *c.picked, error)) << error;
        }
        world->RunFor(1.0);

        const game::PlayerSpawner* spawner = world->FindFirst<game::PlayerSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_EQ(spawner->HeroId(), c.spawned);
        ASSERT_TRUE(spawner->creature);
        EXPECT_NE(spawner->creature->GetComponent<game::PlayerController>(), nullptr);
        // Exactly one controller in the whole world, so the pick replaces the selected hero and
        // doesn't add a second one beside it.
        EXPECT_EQ(world->FindAll<game::PlayerController>().size(), 1u);
        // In the row with caster selected and archer picked, the store must still say caster after
        // archer has spawned.
        EXPECT_EQ(store->SelectedCharacter().Value(), c.selected) << "a pick lasts for the run only";
    }
}

// Where a ground point shows on the main camera's view, -1 to 1 across and up the screen.
glm::vec2 OnScreen(const engine::Camera& camera, glm::vec2 screen, glm::vec3 point)
{
    const engine::Transform& eye = camera.GetTransform();
    const glm::vec3 offset = point - eye.Position();
    // The orthographic size is half the view's height, and half its width follows from the
    // screen's aspect. On 540 by 960 a size of 10 shows 5.625 to each side, so a point 4.5 to the
    // right of the centre comes out at 0.8. Distance along the view direction plays no part, as
    // the projection has no perspective.
    const float half = camera.orthographicSize;
    return {glm::dot(offset, eye.Right()) / (half * screen.x / screen.y), glm::dot(offset, eye.Up()) / half};
}

// The largest distance from the screen's centre line, across or up, of the hero's range ring
// widened by `margin`: at most 1 when all of it shows.
float RingReachOnScreen(const engine::Camera& camera, glm::vec2 screen, const game::AttackRange& range,
                        float margin)
{
    const glm::vec3 centre = range.GetTransform().Position();
    const float radius = range.Radius.Value() + margin;
    float reach = 0.0f;
    // 72 steps of 5 degrees go once round the ring, which lies flat at the height of the range's
    // centre.
    for (int step = 0; step < 72; ++step)
    {
        const float angle = glm::radians(5.0f * static_cast<float>(step));
        const glm::vec2 at =
            OnScreen(camera, screen, centre + radius * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
        // Both axes share one maximum, so the result tells how close the ring comes to whichever
        // screen edge is nearest in proportion.
        reach = std::max({reach, std::abs(at.x), std::abs(at.y)});
    }
    return reach;
}

// Each shipped hero, at its start and with every range ability of its pool, on the shipped
// portrait screen: the view never narrows below the map's own and the whole range ring shows with
// room round it.
TEST(GameMapTest, TheViewShowsTheWholeRangeRingAndNeverLessThanTheMapsView)
{
    const glm::vec2 screen(540.0f, 960.0f);
    for (const char* id : {"warrior", "archer", "caster"})
    {
        SCOPED_TRACE(id);
        auto world = GameMap();
        // The same size goes to the ring measurement below, which must use the aspect this world
        // runs with.
        world->GetSystem<engine::UiSystem>()->ResizeScreen(screen);
        std::string error;
        ASSERT_TRUE(game::PlayerSpawner::Pick(*world, id, error)) << error;
        engine::Camera* camera = engine::Camera::Main(*world);
        ASSERT_NE(camera, nullptr);
        // Read before the first step, so this is the size the scene itself gives the camera,
        // before a hero has been spawned.
        const float mapView = camera->orthographicSize;
        float narrowest = mapView;
        auto runFor = [&](double seconds)
        {
            // Stepping by hand lets the view be looked at after each step; a brief narrowing that
            // has recovered by the end of the wait would otherwise go unseen. Both waits feed the
            // same minimum.
            const double until = world->Time().Now() + seconds;
            while (world->Time().Now() < until)
            {
                world->Step();
                narrowest = std::min(narrowest, camera->orthographicSize);
            }
        };

        runFor(2.5); // the hero is in and the view has settled
        const game::PlayerSpawner* spawner = world->FindFirst<game::PlayerSpawner>();
        ASSERT_TRUE(spawner->creature);
        const auto* range = spawner->creature->GetComponentInChildren<game::AttackRange>();
        ASSERT_NE(range, nullptr);
        EXPECT_LE(RingReachOnScreen(*camera, screen, *range, 0.5f), 1.0f) << "at the start";

        auto* upgrader = spawner->creature->GetComponent<game::AbilityUpgrader>();
        ASSERT_NE(upgrader, nullptr);
        int granted = 0;
        for (const auto& ability : upgrader->availableAbilities)
        {
            // Range abilities are recognised by the component on the template's root, and an entry
            // without a root is passed over.
            if (ability.Root() && ability.Root()->GetComponent<game::IncreaseAttackRangeAbility>())
            {
                ASSERT_TRUE(upgrader->Grant(ability));
                ++granted;
            }
        }
        // Without at least one grant the second measurement would only repeat the first.
        ASSERT_GE(granted, 1) << "every hero can take a range ability";
        // Time for the view to follow the larger radius. The ring is measured again through the
        // same range component, whose radius is read afresh at each call.
        runFor(1.5);
        EXPECT_LE(RingReachOnScreen(*camera, screen, *range, 0.5f), 1.0f) << "with the range abilities";
        // The minimum started at the map's own size, so it can only be equal or smaller, and this
        // holds exactly when no step showed less.
        EXPECT_GE(narrowest, mapView);
    }
}

TEST(GameMapTest, APickNamesWhatIsWrong)
{
    auto world = GameMap();
    std::string error;
    EXPECT_FALSE(game::PlayerSpawner::Pick(*world, "nobody", error));
    // The whole message is compared, so the catalogue's order counts too; its first hero is also
    // the one spawned when nothing is selected.
    EXPECT_EQ(error, "no hero \"nobody\" in the catalogue; its heroes are: warrior, archer, caster");

    // The game is installed but no scene is loaded. The hero named is a real one, so the refusal
    // comes from the absent spawner and not from the name.
    engine::World empty;
    game::InstallGame(empty);
    EXPECT_FALSE(game::PlayerSpawner::Pick(empty, "archer", error));
    // The error string still held the previous message, which lacks this phrase, so the check also
    // shows that the second failure wrote its own.
    EXPECT_NE(error.find("needs a scene with a player spawner"), std::string::npos) << error;
}

} // namespace
