// What the bot sees of the shipped match: its hero, the land, only the badges on the screen, and
// the bars and labels as they change.
#include "game/bot/BotEyes.h"

#include "game/GameSetup.h"
#include "game/combat/MortalCharacter.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/RunStartup.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/core/Preferences.h"
#include "engine/scene/World.h"

#include "../../support/TempDir.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

// Compares by distance, with less than 0.1 units allowed, since positions read from a scene need
// not equal the written ones to the last bit.
bool Holds(const std::vector<glm::vec2>& points, glm::vec2 at)
{
    return std::any_of(points.begin(), points.end(),
                       [&](glm::vec2 p) { return glm::distance(p, at) < 0.1f; });
}

// Starts the real match from a fresh preferences folder for each test, so nothing one test saves
// can reach the next.
class BotEyesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        prefs = std::make_shared<engine::Preferences>(dir.Path());
        // Written before the world is made, so that the match finds it from its first frame.
        prefs->SetInt(game::StarBadgeGameMechanic::TutorialKey, 1);
        engine::WorldSettings settings;
        settings.preferences = prefs;
        world = std::make_unique<engine::World>(settings);
        game::InstallGame(*world);
        // A fatal failure in SetUp makes gtest skip the test's body, so no test goes on with a
        // match that did not start.
        ASSERT_EQ(game::RunStartup(*world, std::string("Game")), 0);
        world->RunFor(1.5); // the hero has come out of the spawner
    }

    // Goes through the spawner's SpawnedCharacter and not a search for a MortalCharacter, because
    // enemies may carry that component as well. It depends on the time SetUp has already run.
    game::MortalCharacter& Hero()
    {
        const game::PlayerSpawner* spawner = world->FindFirst<game::PlayerSpawner>();
        engine::SceneObject* hero = spawner ? spawner->SpawnedCharacter.Value().Get() : nullptr;
        game::MortalCharacter* mortal = hero ? hero->GetComponent<game::MortalCharacter>() : nullptr;
        EXPECT_NE(mortal, nullptr);
        return *mortal;
    }

    // Members are destroyed in reverse order: the world goes first, then the preferences, and the
    // folder they were given last. Keep dir at the top.
    testsupport::TempDir dir;
    std::shared_ptr<engine::Preferences> prefs;
    std::unique_ptr<engine::World> world;
    game::BotEyes eyes;
};

TEST_F(BotEyesTest, SeesItsHeroTheLandAndOnlyTheBadgesOnTheScreen)
{
    const game::BotView view = eyes.Look(*world);
    ASSERT_TRUE(view.hasHero);
    EXPECT_LT(glm::distance(view.hero, glm::vec2(0.0f, -15.0f)), 2.5f) << "at the southern start";
    EXPECT_FLOAT_EQ(view.heroHealth, 1.0f);
    EXPECT_NEAR(view.attackRadius, 2.2f, 0.15f) << "the warrior's ring";
    EXPECT_GE(view.obstacles.size(), 16u) << "four walls and the stones";
    EXPECT_EQ(view.hazards.size(), 8u) << "five trap plates and three fire pits";
    EXPECT_EQ(view.springs.size(), 2u);
    ASSERT_TRUE(view.screen.known);
    EXPECT_TRUE(Holds(view.badges, {5.0f, -17.0f})) << "the badge by the start is on the screen";
    EXPECT_FALSE(Holds(view.badges, {0.0f, 16.0f})) << "the one at the northern gate is not";
    // The two checks above name known badges; this loop holds for whatever else the view lists, so
    // no badge off the screen can slip in.
    for (const glm::vec2& badge : view.badges)
    {
        EXPECT_TRUE(view.screen.Shows(badge, 0.5f));
    }
}

TEST_F(BotEyesTest, ReadsTheHeroBarAndTheKeyLabelAsTheyChange)
{
    game::MortalCharacter& hero = Hero();
    // With any chance to dodge left, the blow might miss and the result would hang on luck.
    hero.DodgeProbability = 0.0f;
    const int before = hero.Health.Value();
    // The armour is added so that about half the health is lost after it has taken its share. With
    // 100 health and 10 armour the blow is 60, 50 gets through and the bar stands near 0.5, under
    // the 0.6 checked below.
    hero.ApplyDamage(before / 2 + hero.Armor);
    world->FindFirst<game::StarBadgeGameMechanic>()->CollectedKeys.Set(2);
    // The eyes read the bar and the label, not the values behind them, so the screen gets two
    // frames to catch up before the look.
    world->RunFrames(2);
    const game::BotView view = eyes.Look(*world);
    // The expected share comes from the hero's live values, so a little healing during those
    // frames does not matter.
    EXPECT_NEAR(view.heroHealth,
                static_cast<float>(hero.Health.Value()) / static_cast<float>(hero.MaximumHP.Value()), 0.01f);
    EXPECT_LT(view.heroHealth, 0.6f);
    EXPECT_EQ(view.keys, 2);
}

} // namespace
