#include "GrowthTestSupport.h"

#include "game/growth/AttackUpgrader.h"
#include "game/growth/HealthUpgrader.h"

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace game;
using combattest::Stage;
using growthtest::Hero;

namespace
{

class StatGrowthTest : public ::testing::Test
{
  protected:
    // A hero with both upgraders, thresholds 0, 10, 25, 45, 70, attack 10 and 100 health.
    Hero Make(std::vector<int32_t> attackTable, std::vector<int32_t> healthTable)
    {
        Stage stage(*world);
        hero = growthtest::AddHero(stage, "Hero", 100, {0, 10, 25, 45, 70});
        hero.controller->AttackPower = 10;
        attack = &hero.root->AddComponent<AttackUpgrader>();
        attack->characterExperience = engine::Ref<CharacterExperience>(*hero.experience);
        attack->playerController = engine::Ref<PlayerController>(*hero.controller);
        attack->increasingValuesPerLevel = std::move(attackTable);
        health = &hero.root->AddComponent<HealthUpgrader>();
        health->characterExperience = engine::Ref<CharacterExperience>(*hero.experience);
        health->mortalCharacter = engine::Ref<MortalCharacter>(*hero.mortal);
        health->increasingValuesPerLevel = std::move(healthTable);
        stage.Go();
        return hero;
    }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    Hero hero;
    AttackUpgrader* attack = nullptr;
    HealthUpgrader* health = nullptr;
};

struct GrowthCase
{
    const char* name;
    std::vector<int32_t> attackTable;
    std::vector<int32_t> awards;     // one award after another
    std::vector<int32_t> powerAfter; // AttackPower after each
};

// Only the level Level announces counts: a jump adds the final level's entry alone, and a table that
// stops short adds nothing for the levels it does not reach (and never reads past its end).
TEST_F(StatGrowthTest, EachAnnouncedLevelAddsItsOwnEntry)
{
    const GrowthCase cases[] = {
        {"one level at a time", {0, 5, 5, 8}, {10, 15, 20}, {15, 20, 28}},
        {"a jump from 1 to 3", {0, 5, 6, 8}, {30}, {16}},
        {"a jump from 2 to 4", {0, 5, 6, 8}, {10, 35}, {15, 23}},
        {"an award inside a level", {0, 5, 5, 8}, {10, 3}, {15, 15}},
        {"a table that stops at level 2", {0, 5}, {10, 15, 20}, {15, 15, 15}},
        {"an empty table", {}, {10, 60}, {10, 10}},
    };
    for (const GrowthCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        world = combattest::NewWorld();
        Make(c.attackTable, {});
        world->RunFrames(1);
        ASSERT_EQ(hero.controller->AttackPower, 10) << "level 1 on start adds nothing";
        for (size_t i = 0; i < c.awards.size(); ++i)
        {
            hero.experience->Award(c.awards[i]);
            EXPECT_EQ(hero.controller->AttackPower, c.powerAfter[i]) << "after award " << i;
        }
    }
}

TEST_F(StatGrowthTest, MissingLevelIsLoggedAndTheAwardStillCompletes)
{
    Make({0, 5}, {0, 20});
    world->RunFrames(1);
    engine::LogCapture log;

    hero.experience->Award(30);

    EXPECT_EQ(hero.experience->Level().Value(), 3);
    EXPECT_EQ(hero.experience->ExpInLevel().Value(), 5);
    EXPECT_EQ(hero.controller->AttackPower, 10);
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 100);
    EXPECT_TRUE(
        log.Contains("AttackUpgrader on \"Hero\": increasingValuesPerLevel has no entry for level 3"));
    EXPECT_TRUE(
        log.Contains("HealthUpgrader on \"Hero\": increasingValuesPerLevel has no entry for level 3"));
}

TEST_F(StatGrowthTest, MaximumHealthGrowsButHealthDoesNot)
{
    Make({}, {0, 20, 20});
    hero.mortal->Health.Set(80);
    world->RunFrames(1);

    hero.experience->Award(10);

    EXPECT_EQ(hero.mortal->Health.Value(), 80);
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 120);
}

// A hero that comes back at level 4 gets level 4's entry once, when its upgraders start, on top of
// whatever it was given before.
TEST_F(StatGrowthTest, HeroStartingAtALaterLevelGetsThatLevelsEntryOnce)
{
    Make({0, 5, 5, 8}, {0, 20, 20, 30});
    hero.experience->SetLevel(4);
    hero.controller->AttackPower += 3; // the lobby bonus
    world->RunFrames(3);

    EXPECT_EQ(hero.controller->AttackPower, 10 + 3 + 8);
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 130);
}

// A Level subscriber that fails must not cost the hero the rest of the award: the experience is
// counted, the later figures follow, the other growth happens.
TEST_F(StatGrowthTest, FailingLevelSubscriberDoesNotAbortTheAward)
{
    Make({0, 5, 5}, {0, 20, 20});
    engine::Subscription broken = hero.experience->Level().Subscribe(
        [](int32_t level)
        {
            if (level > 1)
            {
                throw std::runtime_error("offer panel missing");
            }
        });
    world->RunFrames(1);
    int32_t seenExperience = 0;
    engine::Subscription watcher =
        hero.experience->Experience().Subscribe([&](int32_t total) { seenExperience = total; });
    engine::LogCapture log;

    hero.experience->Award(12);

    EXPECT_EQ(hero.experience->Experience().Value(), 12);
    EXPECT_EQ(seenExperience, 12);
    EXPECT_EQ(hero.experience->ExpInLevel().Value(), 2);
    EXPECT_EQ(hero.experience->LevelTotalExp().Value(), 25);
    EXPECT_EQ(hero.controller->AttackPower, 15);
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 120);
    EXPECT_TRUE(log.Contains("offer panel missing"));
}

TEST_F(StatGrowthTest, GrowthEndsWithTheUpgrader)
{
    Make({0, 5, 5}, {0, 20, 20});
    world->RunFrames(1);
    world->Destroy(*attack);
    world->Destroy(*health);

    hero.experience->Award(10);

    EXPECT_EQ(hero.controller->AttackPower, 10);
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 100);
}

} // namespace
