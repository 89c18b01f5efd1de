/*
 * Plays a one-shot trap through a small simulated world and checks who is hurt, what is reported
 * and when the trap's object goes. The fixture stages the trap and, for some tests, a separate
 * damage zone; a test then adds its characters, calls Go() on the stage and moves the hero onto
 * the spikes by setting its position. Frames are run after each move so that the contact can be
 * noticed. Staging and listening refill the fixture's mesh, glow and reports, so these refer to
 * the trap set up last.
 */
#include "CombatTestSupport.h"

#include "game/combat/TargetContainingRange.h"
#include "game/combat/Trap.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

// The raw pointers are borrowed from scene objects inside world, so they must not be read once the
// trap's object is gone or world has been replaced.
class TrapTest : public ::testing::Test
{
  protected:
    // A spike trap at the origin that the hero sets off; `burst` 0 means it has no burst effect.
    Trap& StageTrap(Stage& stage, float burst)
    {
        engine::SceneObject& root = stage.Add("Spikes");
        AddSphere(root, 1.0f, true);
        auto& trap = root.AddComponent<Trap>();
        trap.TargetTypes = {TargetType::Player};
        trap.hpDamage = 30;
        mesh = &root.AddComponent<engine::MeshRenderer>();
        trap.meshRenderer = engine::Ref<engine::MeshRenderer>(*mesh);
        glow = &stage.Add("Glow", &root);
        // This effect loops and so does not end by itself; the burst test checks that its object
        // is switched off when the trap fires.
        auto& standing = AddEffect(*glow, 1.0f);
        standing.looping = true;
        trap.effectParticleSystem = engine::Ref<engine::ParticleEffect>(standing);
        // With burst 0 the particleSystem reference stays empty, which is the case where the trap
        // goes in the very frame it is set off.
        if (burst > 0)
        {
            trap.particleSystem =
                engine::Ref<engine::ParticleEffect>(AddEffect(stage.Add("Burst", &root), burst));
        }
        return trap;
    }

    // A damage zone of its own, away from the spikes: a hit strikes whatever stands inside it.
    TargetContainingRange& StageZone(Stage& stage, glm::vec3 at, std::vector<TargetType> kinds)
    {
        engine::SceneObject& zone = stage.Add("Zone", nullptr, at);
        // With radius 2 a zone at x = 6 spans 4 to 8 along x, clear of the spikes' sphere, which
        // ends at 1.
        AddSphere(zone, 2.0f, true);
        auto& range = zone.AddComponent<TargetContainingRange>();
        range.TargetTypes = std::move(kinds);
        return range;
    }

    void Listen(Trap& trap)
    {
        // A fresh list on each call, shared with the callback by value: a callback from an earlier
        // world keeps its own list alive and cannot write into the new one.
        reports = std::make_shared<std::vector<std::string>>();
        // The subscription is handed to the trap's object to own. Each hit becomes one string of
        // damage and target name, such as "30 Hero", so order, amount and receiver are compared
        // together.
        trap.Object().Own(trap.attackTarget.Subscribe(
            [list = reports](const int32_t& damage, const engine::Ref<Target>& t)
            { list->push_back(std::to_string(damage) + " " + (t ? t->Object().Name() : "(gone)")); }));
    }

    // The hero steps onto the spikes.
    void StepOn(Dummy& hero)
    {
        // Half a unit from the centre is inside the spikes' radius of 1.
        hero.root->GetTransform().SetPosition({0, 0, 0.5f});
        world->RunFrames(2);
    }

    std::unique_ptr<engine::World> world = NewWorld();
    engine::MeshRenderer* mesh = nullptr;
    engine::SceneObject* glow = nullptr;
    std::shared_ptr<std::vector<std::string>> reports;
};

TEST_F(TrapTest, WithoutAZoneHitsTheToucherOnceAndGoesAtOnceWithoutABurst)
{
    Stage stage(*world);
    Trap& trap = StageTrap(stage, 0.0f);
    Dummy hero = AddDummy(stage, "Hero", {10, 0, 0}, 100, TargetType::Player);
    // This one stands within the spikes from the start, 0.5 from the centre, but TargetTypes lists
    // only Player.
    Dummy enemy = AddDummy(stage, "Enemy", {0, 0, -0.5f}, 100, TargetType::Enemy);
    stage.Go();
    Listen(trap);
    // A handle can still be asked whether the object lives after the trap is destroyed; the Trap
    // reference would dangle by then.
    engine::Ref<engine::SceneObject> spikes = trap.Object().Handle();
    world->RunFrames(3);
    ASSERT_TRUE(spikes.IsAlive()) << "a kind the trap does not list leaves it armed";

    hero.root->GetTransform().SetPosition({0, 0, 0.5f});
    // Stepping stops at the first frame in which health moved, so the IsAlive check sees the world
    // at the end of that same frame. If no hit comes, the loop gives up after three frames and the
    // health check fails.
    for (int frame = 0; frame < 3 && hero.mortal->Health.Value() == 100; ++frame)
    {
        world->Step();
    }
    EXPECT_EQ(hero.mortal->Health.Value(), 70);
    EXPECT_FALSE(spikes.IsAlive()) << "a trap without a burst disappears in the frame it is set off";
    EXPECT_EQ(enemy.mortal->Health.Value(), 100);
    EXPECT_EQ(*reports, std::vector<std::string>{"30 Hero"});
}

TEST_F(TrapTest, WithABurstHidesAtOnceAndGoesWhenTheBurstEnds)
{
    Stage stage(*world);
    Trap& trap = StageTrap(stage, 0.5f);
    Dummy hero = AddDummy(stage, "Hero", {10, 0, 0}, 100, TargetType::Player);
    stage.Go();
    engine::Ref<engine::SceneObject> spikes = trap.Object().Handle();
    world->RunFrames(2);

    StepOn(hero);
    ASSERT_EQ(hero.mortal->Health.Value(), 70);
    // The object outlives the hit while the burst plays, so active is what marks the trap as
    // spent.
    EXPECT_FALSE(trap.active);
    EXPECT_FALSE(mesh->Enabled());
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_TRUE(spikes.IsAlive());

    // Walking off and on again while the burst plays is no second hit.
    hero.root->GetTransform().SetPosition({10, 0, 0});
    // Frames run while the hero is away, so that the return counts as a new touch and not as one
    // long contact.
    world->RunFrames(2);
    StepOn(hero);
    EXPECT_EQ(hero.mortal->Health.Value(), 70);

    // The burst lasts 0.5 and some of it has already played during the steps above, so another 0.5
    // outlasts it.
    world->RunFor(0.5);
    EXPECT_FALSE(spikes.IsAlive());
}

// The touch only sets it off: the hit goes to the live targets inside the zone, whoever touched.
TEST_F(TrapTest, WithAZoneStrikesEveryLiveTargetInsideAndNotTheToucher)
{
    for (float burst : {0.0f, 0.5f})
    {
        SCOPED_TRACE(burst);
        // Each pass gets its own world, replaced before the Stage is built on it. The characters
        // and references of the previous pass have gone out of scope by then.
        world = NewWorld();
        Stage stage(*world);
        TargetContainingRange& zone = StageZone(stage, {6, 0, 0}, {TargetType::Player, TargetType::Enemy});
        Trap& trap = StageTrap(stage, burst);
        trap.damageCollider = engine::Ref<TargetContainingRange>(zone);
        // Player is a kind the zone lists, so the hero is spared only because it stands outside
        // the zone, both here and on the spikes.
        Dummy hero = AddDummy(stage, "Hero", {10, 0, 10}, 100, TargetType::Player);
        Dummy first = AddDummy(stage, "First", {5.5f, 0, 0}, 100);
        Dummy corpse = AddDummy(stage, "Corpse", {6, 0, 1}, 100);
        // Without this the body could leave the world on death, and the zone would have no dead
        // target to pass over.
        corpse.mortal->dontDestroyOnDeath = true;
        // 20 health is less than the 30 damage, so this target dies from the hit, yet the report
        // still gives the full 30.
        Dummy second = AddDummy(stage, "Second", {6.5f, 0, 0}, 20);
        stage.Go();
        Listen(trap);
        world->RunFrames(3);
        ASSERT_EQ(zone.Targets.size(), 3u);
        corpse.mortal->ApplyDamage(1000); // dead, and still listed in the zone
        world->RunFrames(1);

        StepOn(hero);

        EXPECT_EQ(hero.mortal->Health.Value(), 100);
        EXPECT_EQ(first.mortal->Health.Value(), 70);
        EXPECT_TRUE(second.mortal->IsDead.Value());
        EXPECT_EQ(*reports, (std::vector<std::string>{"30 First", "30 Second"}));
        // Longer than the 0.5 burst: neither the wait nor the trap's end brings a second strike.
        world->RunFor(0.6);
        EXPECT_EQ(reports->size(), 2u);
    }
}

TEST_F(TrapTest, WithAnEmptyZoneStaysArmed)
{
    Stage stage(*world);
    // The zone lists only Enemy and none is staged, so the touch finds nobody to strike.
    TargetContainingRange& zone = StageZone(stage, {6, 0, 0}, {TargetType::Enemy});
    Trap& trap = StageTrap(stage, 0.0f);
    trap.damageCollider = engine::Ref<TargetContainingRange>(zone);
    Dummy hero = AddDummy(stage, "Hero", {10, 0, 10}, 100, TargetType::Player);
    stage.Go();
    engine::Ref<engine::SceneObject> spikes = trap.Object().Handle();
    world->RunFrames(2);

    StepOn(hero);

    // The hero does touch the spikes, but a touch that strikes nobody must not use the trap up.
    EXPECT_TRUE(spikes.IsAlive());
    EXPECT_TRUE(trap.active);
    EXPECT_TRUE(mesh->Enabled());
    EXPECT_EQ(hero.mortal->Health.Value(), 100);
}

TEST_F(TrapTest, ACorpseDoesNotSetItOff)
{
    Stage stage(*world);
    Trap& trap = StageTrap(stage, 0.0f);
    Dummy hero = AddDummy(stage, "Hero", {10, 0, 0}, 100, TargetType::Player);
    hero.mortal->dontDestroyOnDeath = true;
    // If the body stopped colliding on death, no contact would happen and the test would pass
    // without trying the trap's own check for the dead.
    hero.mortal->bodyCollider = {}; // a corpse whose body stays solid
    stage.Go();
    Listen(trap);
    world->RunFrames(2);
    hero.mortal->ApplyDamage(1000);

    StepOn(hero);

    EXPECT_TRUE(trap.active);
    EXPECT_TRUE(reports->empty());
}

} // namespace
