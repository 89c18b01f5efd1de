/*
 * Checks how a healing spot raises the health of characters inside its trigger sphere, interval by
 * interval, and what ends the healing. A test stages a spot and its characters, then calls Begin,
 * which puts them into the world, hurts them and notes the time that RunUntil counts from. Staging
 * has to come first, because Begin hurts only the characters recorded so far. Expected values are
 * read 0.05 seconds before or after a tick is due, so the exact frame in which it falls does not
 * matter.
 */
#include "../combat/CombatTestSupport.h"

#include "game/match/HealingSpot.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;
using namespace combattest;

namespace
{

class HealingSpotTest : public ::testing::Test
{
  protected:
    // The sphere has radius 3, so characters staged one unit from its centre are well inside and
    // one at 10 is well outside. Unless a test says otherwise, a tick gives 10 health each second.
    HealingSpot& StageSpot(Stage& stage, std::vector<TargetType> kinds, int32_t regen = 10, float interval = 1.0f)
    {
        engine::SceneObject& zone = stage.Add("Spring");
        AddSphere(zone, 3.0f, true);
        auto& spot = zone.AddComponent<HealingSpot>();
        spot.TargetTypes = std::move(kinds);
        spot.hpRegen = regen;
        spot.hpRegenTime = interval;
        return spot;
    }

    // A character of 100 maximum health inside the spot, hurt down to `health` once in the world.
    Dummy StageHurt(Stage& stage, const char* name, glm::vec3 at, TargetType kind)
    {
        Dummy d = AddDummy(stage, name, at, 100, kind);
        // Keeps a character that dies in the world, so its health and death flag can still be read
        // afterwards.
        d.mortal->dontDestroyOnDeath = true;
        hurt_.push_back(d.mortal);
        return d;
    }

    // The start is read after the first frame, once the spot is running. A one-second interval is
    // therefore due near 1.0 on RunUntil's clock. The list is emptied so that no pointer outlives
    // the world it came from.
    void Begin(Stage& stage, int32_t health = 50)
    {
        stage.Go();
        for (MortalCharacter* mortal : hurt_)
        {
            mortal->Health.Set(health);
        }
        hurt_.clear();
        world->RunFrames(1);
        start = world->Time().Now();
    }

    // Runs until game time `at`, counted from the spot's start.
    void RunUntil(double at) { world->RunFor(at + start - world->Time().Now()); }

    std::unique_ptr<engine::World> world = NewWorld();
    double start = 0.0;

  private:
    std::vector<MortalCharacter*> hurt_;
};

TEST_F(HealingSpotTest, HealsOnlyTheListedKindsOncePerInterval)
{
    struct Case
    {
        std::vector<TargetType> kinds;
        bool player, enemy, targets;
    };
    const Case cases[] = {
        {{TargetType::Player}, true, false, false},
        {{TargetType::Enemy, TargetType::Targets}, false, true, true},
        {{}, false, false, false},
    };
    for (const Case& c : cases)
    {
        // The list sizes 1, 2 and 0 differ, so the number alone identifies the case.
        SCOPED_TRACE(c.kinds.size());
        // Replaces the previous case's world, and must come before the Stage, which is built on
        // the world it is given.
        world = NewWorld();
        Stage stage(*world);
        StageSpot(stage, c.kinds);
        Dummy hero = StageHurt(stage, "Hero", {1, 0, 0}, TargetType::Player);
        Dummy enemy = StageHurt(stage, "Enemy", {-1, 0, 0}, TargetType::Enemy);
        Dummy post = StageHurt(stage, "Post", {0, 0, 1}, TargetType::Targets);
        // Its kind is listed in the first case, so only the distance keeps it from being healed.
        Dummy away = StageHurt(stage, "Away", {10, 0, 0}, TargetType::Player);
        Begin(stage);

        RunUntil(0.95);
        EXPECT_EQ(hero.mortal->Health.Value(), 50) << "the first tick comes one interval after the start";
        RunUntil(1.05);
        EXPECT_EQ(hero.mortal->Health.Value(), c.player ? 60 : 50);
        // Two ticks have passed by now: 50 + 10 + 10 = 70 for a listed kind.
        RunUntil(2.05);
        EXPECT_EQ(hero.mortal->Health.Value(), c.player ? 70 : 50);
        EXPECT_EQ(enemy.mortal->Health.Value(), c.enemy ? 70 : 50);
        EXPECT_EQ(post.mortal->Health.Value(), c.targets ? 70 : 50);
        EXPECT_EQ(away.mortal->Health.Value(), 50);
    }
}

TEST_F(HealingSpotTest, NeverLiftsHealthAboveTheMaximumAndHealsTwiceForTwoBodies)
{
    Stage stage(*world);
    StageSpot(stage, {TargetType::Player}, 30);
    Dummy hero = StageHurt(stage, "Hero", {1, 0, 0}, TargetType::Player);
    Dummy shielded = StageHurt(stage, "Shielded", {-1, 0, 0}, TargetType::Player);
    AddSphere(*shielded.root, 0.6f, false); // a second body collider with the same Target
    Begin(stage, 20);

    // One tick of 30 lifts the hero from 20 to 50. The shielded one is healed once for each body
    // collider, so it gains 60 and stands at 80.
    RunUntil(1.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 50);
    EXPECT_EQ(shielded.mortal->Health.Value(), 80);
    // Three ticks would bring the hero to 110 and the shielded one to 200; both must stop at 100.
    RunUntil(3.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 100);
    EXPECT_EQ(shielded.mortal->Health.Value(), 100);
}

// One that walked out is healed no more; one that died inside stays dead (no exit arrives for
// it); a destroyed one leaves the list; the others go on healing.
TEST_F(HealingSpotTest, StopsForOneThatLeftOrDied)
{
    Stage stage(*world);
    HealingSpot& spot = StageSpot(stage, {TargetType::Player, TargetType::Enemy});
    Dummy leaver = StageHurt(stage, "Leaver", {1, 0, 0}, TargetType::Player);
    Dummy victim = StageHurt(stage, "Victim", {-1, 0, 0}, TargetType::Enemy);
    Dummy gone = StageHurt(stage, "Gone", {0, 0, -1}, TargetType::Enemy);
    Dummy stayer = StageHurt(stage, "Stayer", {0, 0, 1}, TargetType::Enemy);
    Begin(stage);
    RunUntil(1.05);
    ASSERT_EQ(leaver.mortal->Health.Value(), 60);
    ASSERT_EQ(spot.mortableCharacters.size(), 4u);

    // After one shared tick, three of the four drop out in different ways: by walking off, by
    // dying in place and by being destroyed. The corpse's health is read back, not assumed, so the
    // later check only asks that it did not change.
    leaver.root->GetTransform().SetPosition({10, 0, 0});
    victim.mortal->ApplyDamage(1000);
    const int32_t corpseHealth = victim.mortal->Health.Value();
    world->Destroy(*gone.root);
    RunUntil(3.05);

    EXPECT_EQ(leaver.mortal->Health.Value(), 60);
    EXPECT_EQ(victim.mortal->Health.Value(), corpseHealth);
    EXPECT_TRUE(victim.mortal->IsDead.Value()) << "a corpse is not brought back";
    // Two more ticks for the one that stayed: 60 + 20 = 80.
    EXPECT_EQ(stayer.mortal->Health.Value(), 80);
    EXPECT_EQ(spot.mortableCharacters.size(), 2u) << "the dead stays listed, the destroyed goes";
}

TEST_F(HealingSpotTest, NoTickAfterTheSpotIsDestroyed)
{
    Stage stage(*world);
    HealingSpot& spot = StageSpot(stage, {TargetType::Player});
    Dummy hero = StageHurt(stage, "Hero", {1, 0, 0}, TargetType::Player);
    Begin(stage);
    RunUntil(1.05);
    ASSERT_EQ(hero.mortal->Health.Value(), 60);

    world->Destroy(spot.Object());
    // Ticks would have been due near 2, 3 and 4 seconds with the hero still in place, so an
    // unchanged 60 means that none of them ran.
    RunUntil(4.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 60);
}

// With no interval to wait for, the frame is the limit. Thirty frames at 1 health each can lift
// the hero from 10 to 40 at most, far below the maximum of 100, so the cap cannot hide extra
// ticks.
TEST_F(HealingSpotTest, ZeroIntervalHealsAtMostOncePerFrame)
{
    Stage stage(*world);
    StageSpot(stage, {TargetType::Player}, 1, 0.0f);
    Dummy hero = StageHurt(stage, "Hero", {1, 0, 0}, TargetType::Player);
    Begin(stage, 10);

    world->RunFrames(30);
    const int32_t gained = hero.mortal->Health.Value() - 10;
    EXPECT_GT(gained, 0);
    EXPECT_LE(gained, 30);
}

} // namespace
