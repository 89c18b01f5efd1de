/*
 * Moves targets in and out of a character's trigger sphere and checks what AttackRange makes of
 * it: the calls its controller records, the CanAttack and CanMove values, and the target count.
 * RangeScene builds the character and two distant enemies; Place() moves one and runs a frame, so
 * the physics step has reported the enter or exit when it returns. Take() empties the log, so a
 * check sees just the calls since the previous one. Once the last target leaves, the range settles
 * for a while, neither attacking nor moving, before it is idle again.
 */
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/CircleRender.h"

#include "engine/view/LineRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using combattest::AddDummy;
using combattest::AddSphere;
using combattest::Dummy;
using combattest::RecordingController;
using combattest::Stage;
using Calls = std::vector<std::string>;

// With a range of radius 2 and bodies of radius 0.5, a target at 30 is clear of the sphere and one
// at 1 is well within it.
const glm::vec3 kFar(30.0f, 0.0f, 0.0f);
const glm::vec3 kInside(1.0f, 0.0f, 0.0f);

// A character with an attack range of radius 2 against enemies, its ring, and two enemies A and B
// waiting far away. One physics step per frame.
struct RangeScene
{
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
    RecordingController* controller = nullptr;
    game::MortalCharacter* owner = nullptr;
    game::AttackRange* range = nullptr;
    engine::SphereCollider* sphere = nullptr;
    game::CircleRender* ring = nullptr;
    Dummy a;
    Dummy b;

    RangeScene()
    {
        game::InstallGame(*world);
        Stage stage(*world);
        engine::SceneObject& root = stage.Add("Hero");
        controller = &root.AddComponent<RecordingController>();
        owner = &root.AddComponent<game::MortalCharacter>();
        owner->MaxHP = 10;
        // Keeps the hero's objects in the world after death, so a test can go on reading the range
        // and the controller.
        owner->dontDestroyOnDeath = true;
        engine::SceneObject& rangeObject = stage.Add("Range", &root);
        sphere = &AddSphere(rangeObject, 2.0f, true);
        range = &rangeObject.AddComponent<game::AttackRange>();
        engine::SceneObject& ringObject = stage.Add("Ring", &root);
        ringObject.AddComponent<engine::LineRenderer>();
        ring = &ringObject.AddComponent<game::CircleRender>();
        ring->segments = 8;
        range->characterController = root.Handle();
        range->TargetTypes = {game::TargetType::Enemy};
        range->mortalCharacter = engine::Ref<game::MortalCharacter>(*owner);
        range->circleRender = engine::Ref<game::CircleRender>(*ring);
        a = AddDummy(stage, "A", kFar, 10);
        // Five units from A, so the two waiting bodies do not touch.
        b = AddDummy(stage, "B", kFar + glm::vec3(0.0f, 0.0f, 5.0f), 10);
        stage.Go();
        // Lets the components start; Take() then discards whatever that recorded, so tests begin
        // with an empty log.
        Step();
        controller->Take();
    }

    void Step(int steps = 1) { world->RunFrames(steps); }
    void Place(Dummy& d, glm::vec3 position)
    {
        d.root->GetTransform().SetPosition(position);
        Step();
    }
    std::pair<bool, bool> State() const { return {range->CanAttack.Value(), range->CanMove.Value()}; }
};

// Pairs are in the order of State(): CanAttack, then CanMove.
const std::pair<bool, bool> kIdle{false, true};
const std::pair<bool, bool> kAttacking{true, false};
const std::pair<bool, bool> kSettling{false, false};

TEST(AttackRangeTest, TwoTargetsKeepTheCharacterAttackingUntilBothLeftThenItSettles)
{
    RangeScene scene;
    EXPECT_EQ(scene.State(), kIdle);

    scene.Place(scene.a, kInside);
    EXPECT_EQ(scene.controller->Take(), Calls{"StartAttack A"});
    EXPECT_EQ(scene.State(), kAttacking);
    // A stands at x = 1 and B at x = -1, so both are inside while their bodies stay apart.
    scene.Place(scene.b, -kInside);
    EXPECT_EQ(scene.controller->Take(), Calls{"StartAttack B"});
    EXPECT_EQ(scene.range->TargetCount(), 2);

    scene.Place(scene.a, kFar);
    EXPECT_EQ(scene.controller->Take(), Calls{"StopAttack A"});
    EXPECT_EQ(scene.State(), kAttacking) << "one target is still inside";
    // Longer than a settle lasts, which shows that A's exit did not start one while B was inside.
    scene.world->RunFor(1.0);
    EXPECT_EQ(scene.State(), kAttacking);

    scene.Place(scene.b, kFar + glm::vec3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(scene.controller->Take(), Calls{"StopAttack B"});
    EXPECT_EQ(scene.State(), kSettling);
    // The exit was handled in the frame Place() ran. The state still holds 0.44 seconds later and
    // is over at 0.50, so the two checks bracket the end of the settle.
    scene.world->RunFor(0.44);
    EXPECT_EQ(scene.State(), kSettling);
    scene.world->RunFor(0.06);
    EXPECT_EQ(scene.State(), kIdle);
}

TEST(AttackRangeTest, ATargetComingInWhileSettlingKeepsTheCharacterStill)
{
    RangeScene scene;
    scene.Place(scene.a, kInside);
    scene.Place(scene.a, kFar);
    scene.world->RunFor(0.2);
    scene.Place(scene.b, kInside);
    // Runs to about 0.8 seconds after A left, past the point where the interrupted settle would
    // have ended. If it still took effect, CanMove would turn true in the middle of B's attack.
    scene.world->RunFor(0.6);
    EXPECT_EQ(scene.State(), kAttacking);
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(scene.controller->Take(), (Calls{"StartAttack A", "StopAttack A", "StartAttack B"}));
}

TEST(AttackRangeTest, OnlyTargetsOfListedKindsOnTheirOwnObjectCount)
{
    RangeScene scene;
    Stage stage(*scene.world);
    Dummy friendly = AddDummy(stage, "Friend", kFar, 10, game::TargetType::Player);
    // A collider below a target, without a Target of its own: a weapon, a pick-up trigger.
    engine::SceneObject& limb = stage.Add("Limb", scene.a.root, glm::vec3(0.0f, 0.0f, 3.0f));
    AddSphere(limb, 0.5f, false);
    stage.Go();
    scene.Step();

    friendly.root->GetTransform().SetPosition(kInside);
    // The limb's local z of 3 puts it at -3 + 3 = 0, the centre of the range, while A's own body
    // reaches only from -3 to -2.5 and stays outside radius 2.
    scene.a.root->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -3.0f)); // only the limb is inside
    scene.Step(3);
    EXPECT_EQ(scene.controller->Take(), Calls{});
    EXPECT_EQ(scene.State(), kIdle);
}

TEST(AttackRangeTest, EveryColliderOfATargetCountsAsAnEntry)
{
    RangeScene scene;
    Stage stage(*scene.world);
    Dummy twin = AddDummy(stage, "Twin", kFar, 10);
    // A second collider on the same object and centre as the body, so both enter in the same step.
    AddSphere(*twin.root, 0.3f, false);
    stage.Go();
    scene.Step();

    scene.Place(twin, kInside);
    EXPECT_EQ(scene.controller->Take(), (Calls{"StartAttack Twin", "StartAttack Twin"}));
    // The count is of colliders that entered, not of distinct targets: one Twin gives 2.
    EXPECT_EQ(scene.range->TargetCount(), 2);
}

TEST(AttackRangeTest, ATargetThatDiesInsideStaysCounted)
{
    // Its body collider goes off at death, which sends no exit: the controller drops the dead
    // target itself, the range goes on counting it.
    RangeScene scene;
    scene.Place(scene.a, kInside);
    scene.controller->Take();
    // 100 damage against 10 MaxHP kills in one blow.
    scene.a.mortal->ApplyDamage(100);
    scene.Step(5);
    EXPECT_EQ(scene.controller->Take(), Calls{});
    EXPECT_EQ(scene.range->TargetCount(), 1);
    EXPECT_EQ(scene.State(), kAttacking);
}

TEST(AttackRangeTest, ADeadOwnerStopsAttackingAndIgnoresEverythingAfter)
{
    RangeScene scene;
    scene.Place(scene.a, kInside);
    scene.controller->Take();

    scene.owner->ApplyDamage(100);
    // No frame has run since the damage, so the stop has to come from within ApplyDamage(). It is
    // one call without a target, not one for each target inside.
    EXPECT_EQ(scene.controller->Take(), Calls{"StopAttack"});
    EXPECT_EQ(scene.range->TargetCount(), 0);
    // This pair equals kSettling, but no settle is running: CanMove was already false from the
    // attack. The same check a second later would see it turn true if one had been started.
    EXPECT_EQ(scene.State(), kSettling) << "CanAttack drops, CanMove stays as it was";

    scene.Place(scene.a, kFar);
    scene.Place(scene.b, kInside);
    scene.range->ApplyDamage();
    scene.world->RunFor(1.0);
    EXPECT_EQ(scene.controller->Take(), Calls{});
    EXPECT_EQ(scene.State(), kSettling);
}

TEST(AttackRangeTest, TheBlowEventReachesTheControllerWhileTheOwnerLives)
{
    RangeScene scene;
    // Nobody is in range here, so passing the blow on does not depend on having a target.
    scene.range->ApplyDamage();
    EXPECT_EQ(scene.controller->Take(), Calls{"ApplyDamage"});
}

TEST(AttackRangeTest, TheRadiusDrivesTheSphereAndTheRing)
{
    RangeScene scene;
    EXPECT_FLOAT_EQ(scene.range->Radius.Value(), 2.0f) << "read from the sphere at start";
    EXPECT_FLOAT_EQ(scene.ring->radius, 2.0f);

    scene.range->Radius.Set(3.5f);
    // Checked without running a frame: Set() has to pass the new radius on at once.
    EXPECT_FLOAT_EQ(scene.sphere->radius, 3.5f);
    EXPECT_FLOAT_EQ(scene.ring->radius, 3.5f);

    // The larger sphere now reaches a target it did not before.
    scene.Place(scene.a, glm::vec3(3.5f, 0.0f, 0.0f));
    EXPECT_EQ(scene.controller->Take(), Calls{"StartAttack A"});
    scene.Step();
    // The radius field changes at once, but the drawn one follows in a frame.
    EXPECT_FLOAT_EQ(scene.ring->DrawnRadius(), 3.5f);
}

TEST(AttackRangeTest, ASettleEndsWithItsRange)
{
    RangeScene scene;
    scene.Place(scene.a, kInside);
    scene.Place(scene.a, kFar);
    // The count covers the whole world, so the test compares against it and expects one routine
    // fewer instead of zero.
    const size_t settling = scene.world->Routines().ActiveCount();
    ASSERT_GT(settling, 0u);
    scene.world->Destroy(scene.range->Object());
    scene.world->RunFor(1.0);
    EXPECT_EQ(scene.world->Routines().ActiveCount(), settling - 1);
}

} // namespace
