/*
 * Checks a trigger zone that takes a fixed amount of health, at a fixed interval, from the
 * accepted characters inside it. A test stages the zone and its dummies, calls Go, then Begin to
 * note the starting time, and moves on with RunUntil to moments just before or after a tick. The
 * fixture's world and start time are shared by these helpers, so Begin has to come before the
 * first RunUntil.
 */
#include "CombatTestSupport.h"

#include "game/combat/DamageArea.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace game;
using namespace combattest;

namespace
{

class DamageAreaTest : public ::testing::Test
{
  protected:
    // The zone has a radius of 3, so dummies placed 1 from its centre are inside and those at 9 or
    // 10 are outside. Player and Enemy are accepted, which leaves Targets as a kind that must be
    // ignored.
    DamageArea& StageArea(Stage& stage, float interval, int32_t damage)
    {
        engine::SceneObject& zone = stage.Add("Swamp");
        auto& volume = zone.AddComponent<engine::SphereCollider>();
        volume.radius = 3.0f;
        volume.isTrigger = true;
        auto& area = zone.AddComponent<DamageArea>();
        area.TargetTypes = {TargetType::Player, TargetType::Enemy};
        area.hpDamageTime = interval;
        area.hpDamage = damage;
        return area;
    }

    // Runs until game time `at` (counted from the area's start in the first frame).
    void RunUntil(double at) { world->RunFor(at + start - world->Time().Now()); }

    // The first frame lets the area start, and its time becomes zero for RunUntil. If start is
    // 0.02 and the clock shows 0.97, RunUntil(1.05) runs the remaining 0.10 seconds.
    void Begin()
    {
        world->RunFrames(1);
        start = world->Time().Now();
    }

    std::unique_ptr<engine::World> world = NewWorld();
    double start = 0.0;
};

// With 12 health and 5 a tick the hero goes 12, 7, 2 and then 0, not -3: the last tick takes only
// what is left.
TEST_F(DamageAreaTest, DrainsEveryIntervalDownToExactlyZero)
{
    Stage stage(*world);
    StageArea(stage, 1.0f, 5);
    Dummy hero = AddDummy(stage, "Hero", {1, 0, 0}, 12, TargetType::Player);
    hero.mortal->dontDestroyOnDeath = true; // read after its death
    Dummy outsider = AddDummy(stage, "Outsider", {9, 0, 0}, 12);
    // This one stands inside the zone, so only its kind can keep it unharmed.
    Dummy wrongKind = AddDummy(stage, "Dummy", {0, 0, 1}, 12, TargetType::Targets);
    stage.Go();
    Begin();

    RunUntil(0.95);
    EXPECT_EQ(hero.mortal->Health.Value(), 12) << "the first tick comes one interval after the start";
    RunUntil(1.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 7);
    RunUntil(2.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 2);
    RunUntil(3.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 0);
    EXPECT_TRUE(hero.mortal->IsDead.Value());
    RunUntil(5.05);
    EXPECT_EQ(hero.mortal->Health.Value(), 0);
    EXPECT_EQ(outsider.mortal->Health.Value(), 12);
    EXPECT_EQ(wrongKind.mortal->Health.Value(), 12);
}

TEST_F(DamageAreaTest, CharacterWithTwoBodiesInsideLosesTwiceAsMuch)
{
    Stage stage(*world);
    StageArea(stage, 1.0f, 5);
    Dummy brute = AddDummy(stage, "Brute", {1, 0, 0}, 30);
    AddSphere(*brute.root, 0.6f, false); // a shield: a second body collider with the same Target
    stage.Go();
    Begin();

    RunUntil(1.05);
    // One tick has passed, and it took 5 for each of the two bodies: 30 - 10 = 20.
    EXPECT_EQ(brute.mortal->Health.Value(), 20);
}

TEST_F(DamageAreaTest, LeavingBeforeTheFirstIntervalCostsNothing)
{
    Stage stage(*world);
    DamageArea& area = StageArea(stage, 1.0f, 5);
    Dummy hero = AddDummy(stage, "Hero", {1, 0, 0}, 12, TargetType::Player);
    stage.Go();
    Begin();
    RunUntil(0.5);
    // Shows that the hero really was listed; otherwise the unchanged health below would prove
    // nothing.
    ASSERT_EQ(area.mortableCharacters.size(), 1u);

    hero.root->GetTransform().SetPosition({10, 0, 0});
    RunUntil(2.5);
    EXPECT_TRUE(area.mortableCharacters.empty());
    EXPECT_EQ(hero.mortal->Health.Value(), 12);
}

// Neither a destroyed character nor a corpse stops the drain of the others, and a corpse is not
// touched (its health is not lifted back to 0).
TEST_F(DamageAreaTest, DestroyedAndDeadEntriesArePassedOver)
{
    Stage stage(*world);
    DamageArea& area = StageArea(stage, 1.0f, 5);
    Dummy gone = AddDummy(stage, "Gone", {1, 0, 0}, 50);
    Dummy corpse = AddDummy(stage, "Corpse", {0, 0, 1}, 50);
    corpse.mortal->dontDestroyOnDeath = true;
    Dummy survivor = AddDummy(stage, "Survivor", {-1, 0, 0}, 50);
    stage.Go();
    Begin();
    RunUntil(0.5);
    ASSERT_EQ(area.mortableCharacters.size(), 3u);

    world->Destroy(*gone.root);
    // A value below zero is a marker: a drain that clamped the corpse's health at zero would turn
    // -3 into 0.
    corpse.mortal->Health.Set(-3);
    RunUntil(1.05);
    EXPECT_EQ(survivor.mortal->Health.Value(), 45);
    EXPECT_EQ(corpse.mortal->Health.Value(), -3);
    RunUntil(2.05);
    EXPECT_EQ(survivor.mortal->Health.Value(), 40);
    EXPECT_EQ(area.mortableCharacters.size(), 3u) << "dead and destroyed entries stay listed";
}

// Even a zero interval has to wait for the next frame, so 30 frames cost between 1 and 30 health.
// The 1000 health keeps the hero alive throughout.
TEST_F(DamageAreaTest, ZeroIntervalTicksAtMostOncePerFrame)
{
    Stage stage(*world);
    StageArea(stage, 0.0f, 1);
    Dummy hero = AddDummy(stage, "Hero", {1, 0, 0}, 1000, TargetType::Player);
    stage.Go();
    Begin();

    world->RunFrames(30);
    const int32_t lost = 1000 - hero.mortal->Health.Value();
    EXPECT_GT(lost, 0);
    EXPECT_LE(lost, 30);
}

} // namespace
