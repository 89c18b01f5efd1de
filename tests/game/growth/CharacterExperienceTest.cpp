/*
 * Drives a CharacterExperience through Award, SetLevel and direct writes to Experience, then
 * checks the figures derived from its threshold table, the order in which observers hear of a
 * change, the level-up effect and the log lines. The fixture owns the world, and MakeHero stages a
 * configured hero in it and starts the stage before a test touches the component. Subscribing
 * calls the observer at once with the current value, so call counts and journals have to allow for
 * that first call. Changes take effect inside the call that makes them, which is why the checks
 * after an award run no frame.
 */
#include "../combat/CombatTestSupport.h"

#include "game/growth/CharacterExperience.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace
{

class CharacterExperienceTest : public ::testing::Test
{
  protected:
    // Entry i of the thresholds is the total experience at which level i + 1 starts: with {0, 10,
    // 25, 45}, level 3 starts at 25. The table and the effect reference are set before stage.Go(),
    // so the component starts fully configured. The returned reference points into the fixture's
    // world and is valid only as long as that world.
    CharacterExperience& MakeHero(std::vector<int32_t> thresholds, bool withEffect = true)
    {
        combattest::Stage stage(*world);
        engine::SceneObject& hero = stage.Add("Hero");
        auto& experience = hero.AddComponent<CharacterExperience>();
        experience.levelExperience = std::move(thresholds);
        if (withEffect)
        {
            engine::SceneObject& effectObject = stage.Add("LevelUp", &hero);
            effect = &effectObject.AddComponent<engine::ParticleEffect>();
            // With playOnStart left on, the effect could be playing without any level-up, and the
            // checks that it is silent would mean nothing.
            effect->playOnStart = false;
            effect->duration = 1.0f;
            experience.levelUpEffect = engine::Ref<engine::ParticleEffect>(*effect);
        }
        stage.Go();
        return experience;
    }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    // Not owned, it points into the world. It stays null when MakeHero is called with withEffect
    // false, so such tests must not dereference it.
    engine::ParticleEffect* effect = nullptr;
};

// One row gives a table and a total, then the four figures expected from them. For {0, 10, 25, 45}
// and 30, level 3 starts at 25, so expInLevel is 30 - 25 = 5, maxExpInLevel is 45 - 25 = 20, and
// levelTotalExp is 45, the total at which the next level begins.
struct LevelCase
{
    const char* name;
    std::vector<int32_t> thresholds;
    int32_t experience;
    int32_t level;
    int32_t expInLevel;
    int32_t maxExpInLevel;
    int32_t levelTotalExp;
};

TEST_F(CharacterExperienceTest, DerivedFiguresFollowTheThresholdTable)
{
    // Progress is not capped on the last level: 500 gives 500 - 45 = 455 against a width of 20. A
    // width of 0 is possible too, from a single entry or from equal neighbours such as 10 and 10.
    const LevelCase cases[] = {
        {"start", {0, 10, 25, 45}, 0, 1, 0, 10, 10},
        {"inside level 2", {0, 10, 25, 45}, 12, 2, 2, 15, 25},
        {"inside level 3", {0, 10, 25, 45}, 30, 3, 5, 20, 45},
        {"exactly on a threshold", {0, 10, 25, 45}, 25, 3, 0, 20, 45},
        // The last level has no next threshold: the figures keep the last level's width and start.
        {"at the last threshold", {0, 10, 25, 45}, 45, 4, 0, 20, 45},
        {"far past the last threshold", {0, 10, 25, 45}, 500, 4, 455, 20, 45},
        {"single entry", {0}, 7, 1, 7, 0, 0},
        // A table that does not start at 0 still begins at level 1, with nothing in it yet.
        {"first entry above 0, below it", {5, 10, 25}, 0, 1, 0, 5, 10},
        {"first entry above 0, inside", {5, 10, 25}, 8, 1, 3, 5, 10},
        // Equal thresholds side by side: the first of them counts.
        {"equal thresholds", {0, 10, 10, 25}, 12, 2, 2, 0, 10},
    };
    for (const LevelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets its own hero in the shared world. Passing false leaves levelUpEffect
        // unset, so the rows above level 1 also cover levelling without an effect.
        CharacterExperience& hero = MakeHero(c.thresholds, false);
        hero.Experience().Set(c.experience);
        EXPECT_EQ(hero.Level().Value(), c.level);
        EXPECT_EQ(hero.ExpInLevel().Value(), c.expInLevel);
        EXPECT_EQ(hero.MaxExpInLevel().Value(), c.maxExpInLevel);
        EXPECT_EQ(hero.LevelTotalExp().Value(), c.levelTotalExp);
    }
}

TEST_F(CharacterExperienceTest, FreshHeroIsLevelOneWithoutTheEffect)
{
    CharacterExperience& hero = MakeHero({0, 10, 25, 45});
    // Gives the effect a frame in which it would have started by itself, before it is checked to
    // be silent.
    world->RunFrames(1);
    EXPECT_EQ(hero.Experience().Value(), 0);
    EXPECT_EQ(hero.Level().Value(), 1);
    EXPECT_EQ(hero.ExpInLevel().Value(), 0);
    EXPECT_EQ(hero.MaxExpInLevel().Value(), 10);
    EXPECT_EQ(hero.LevelTotalExp().Value(), 10);
    EXPECT_FALSE(effect->IsPlaying());
}

// One award across two thresholds: Level is announced once, with the final level, after
// MaxExpInLevel and the effect and before ExpInLevel, LevelTotalExp and the Experience observers.
TEST_F(CharacterExperienceTest, AwardCrossingTwoLevelsNotifiesOnceInTheFixedOrder)
{
    CharacterExperience& hero = MakeHero({0, 10, 25, 45});
    std::vector<std::string> journal;
    // The lambda reads the other figures while the notification is running, so each entry records
    // which of them had already been updated at that moment.
    auto onLevel = hero.Level().Subscribe(
        [&](int32_t level)
        {
            journal.push_back("level " + std::to_string(level) + " effect " +
                              (effect->IsPlaying() ? "on" : "off") + " max " +
                              std::to_string(hero.MaxExpInLevel().Value()) + " inLevel " +
                              std::to_string(hero.ExpInLevel().Value()) + " total " +
                              std::to_string(hero.LevelTotalExp().Value()));
        });
    auto onInLevel = hero.ExpInLevel().Subscribe(
        [&](int32_t value)
        {
            journal.push_back("inLevel " + std::to_string(value) + " total " +
                              std::to_string(hero.LevelTotalExp().Value()));
        });
    auto onExperience = hero.Experience().Subscribe(
        [&](int32_t value)
        {
            journal.push_back("experience " + std::to_string(value) + " total " +
                              std::to_string(hero.LevelTotalExp().Value()));
        });
    // Drops the entries written on subscription, leaving only those caused by the award.
    journal.clear();

    hero.Award(30);

    // While Level is announced, ExpInLevel and LevelTotalExp still hold 0 and 10 from level 1, so
    // a Level observer that reads them gets the old level's figures. Only the Experience observers
    // see all of them updated: 30 in total, 45 as the next threshold.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "level 3 effect on max 20 inLevel 0 total 10",
                           "inLevel 5 total 10",
                           "experience 30 total 45",
                       }));
}

TEST_F(CharacterExperienceTest, AwardWithinALevelLeavesLevelObserversAlone)
{
    CharacterExperience& hero = MakeHero({0, 10, 25, 45});
    int levelCalls = 0;
    int inLevelCalls = 0;
    int experienceCalls = 0;
    auto a = hero.Level().Subscribe([&](int32_t) { ++levelCalls; });
    auto b = hero.ExpInLevel().Subscribe([&](int32_t) { ++inLevelCalls; });
    auto c = hero.Experience().Subscribe([&](int32_t) { ++experienceCalls; });

    hero.Award(4);

    EXPECT_EQ(levelCalls, 1); // only the value handed over on subscription
    // One call on subscription with 0 and one for the award with 4, which stays below the
    // threshold of 10.
    EXPECT_EQ(inLevelCalls, 2);
    EXPECT_EQ(experienceCalls, 2);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(CharacterExperienceTest, AwardLineCarriesNameAmountNewTotalAndOldLevelTotal)
{
    CharacterExperience& hero = MakeHero({0, 10, 25, 45});
    // Two short of level 2, so the award of 5 crosses the threshold. The logged line then pairs
    // the new total 13 with level 1's 10, not with level 2's 25.
    hero.Experience().Set(8);
    engine::LogCapture log;

    hero.Award(3 + 2); // an orb of 3 for a hero with a bonus of 2

    EXPECT_TRUE(log.Contains("Hero received 5 exp. 13/10")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(hero.Experience().Value(), 13);
    EXPECT_EQ(hero.Level().Value(), 2);
}

TEST_F(CharacterExperienceTest, SetLevelStartsThatLevelAndPlaysTheEffect)
{
    CharacterExperience& hero = MakeHero({0, 10, 25, 45});
    int announced = 0;
    auto s = hero.Level().Subscribe([&](int32_t) { ++announced; });

    // Setting a level sets the total to that level's threshold, here 25, so the hero begins it
    // with no progress.
    hero.SetLevel(3);

    EXPECT_EQ(hero.Experience().Value(), 25);
    EXPECT_EQ(hero.Level().Value(), 3);
    // Once on subscription and once for level 3: the skipped level 2 is not announced.
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(effect->IsPlaying());
}

// The requested level is clamped to the table: 9 becomes the last of four levels and 0 the first.
// The second call also shows that a level can go down again, with the total following it from 45
// to 0.
TEST_F(CharacterExperienceTest, SetLevelOutsideTheTableStaysInsideIt)
{
    CharacterExperience& hero = MakeHero({0, 10, 25, 45});
    hero.SetLevel(9);
    EXPECT_EQ(hero.Experience().Value(), 45);
    EXPECT_EQ(hero.Level().Value(), 4);
    hero.SetLevel(0);
    EXPECT_EQ(hero.Experience().Value(), 0);
    EXPECT_EQ(hero.Level().Value(), 1);
}

TEST_F(CharacterExperienceTest, EmptyTableIsReportedAndKeepsLevelOne)
{
    // Capture begins before the hero is staged, so a report made while the component starts is
    // caught as well as one made by the award.
    engine::LogCapture log;
    CharacterExperience& hero = MakeHero({}, false);
    hero.Award(40);
    EXPECT_TRUE(log.Contains("levelExperience is empty"));
    EXPECT_EQ(hero.Level().Value(), 1);
    EXPECT_EQ(hero.LevelTotalExp().Value(), 0);
}

} // namespace
