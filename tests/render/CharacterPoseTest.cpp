// Poses worked out from animator states: what each state name means, and
// that each action moves the body the way it should at its telling moments.
#include "engine/render/CharacterPose.h"

#include "engine/SimulationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using engine::CharacterAction;
using engine::CharacterPose;
using engine::CharacterPoseInput;
using engine::CharacterWeapon;

TEST(CharacterPose, StateNamesMeanActions)
{
    struct Case
    {
        const char* state;
        CharacterWeapon weapon;
        CharacterAction action;
    };
    const Case cases[] = {
        {"Idle", CharacterWeapon::None, CharacterAction::Idle},
        {"Idle_SittingOnGround", CharacterWeapon::None, CharacterAction::Sit},
        {"Idle_CrossedArms", CharacterWeapon::None, CharacterAction::CrossedArms},
        {"Walk", CharacterWeapon::None, CharacterAction::Walk},
        {"Run_Forward", CharacterWeapon::Sword, CharacterAction::Walk},
        {"Melee_OneHanded", CharacterWeapon::Sword, CharacterAction::Melee},
        {"Shoot_Bow", CharacterWeapon::Bow, CharacterAction::Shoot},
        {"Reload", CharacterWeapon::Bow, CharacterAction::Shoot},
        {"Cast_Spell", CharacterWeapon::Staff, CharacterAction::Cast},
        {"Hit_Reaction", CharacterWeapon::None, CharacterAction::Hit},
        {"Death", CharacterWeapon::Bow, CharacterAction::Dead},
        {"death_backwards", CharacterWeapon::None, CharacterAction::Dead},
        // A plain attack means what the weapon in hand does.
        {"Attack", CharacterWeapon::Sword, CharacterAction::Melee},
        {"Attack", CharacterWeapon::Bow, CharacterAction::Shoot},
        {"Attack", CharacterWeapon::Staff, CharacterAction::Cast},
        {"Attack", CharacterWeapon::None, CharacterAction::Melee},
        {"", CharacterWeapon::None, CharacterAction::Idle},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CharacterPose::Classify(c.state, c.weapon), c.action) << c.state;
    }
}

TEST(CharacterPose, TheWeaponParameterPicksTheWeapon)
{
    EXPECT_EQ(CharacterPose::WeaponOf(0), CharacterWeapon::None);
    EXPECT_EQ(CharacterPose::WeaponOf(11), CharacterWeapon::Bow);
    EXPECT_EQ(CharacterPose::WeaponOf(12), CharacterWeapon::Sword);
    EXPECT_EQ(CharacterPose::WeaponOf(13), CharacterWeapon::Staff);
    EXPECT_EQ(CharacterPose::WeaponOf(7), CharacterWeapon::None);
    // Attacking bare-handed still shows what the attack needs.
    EXPECT_EQ(CharacterPose::Compute({.state = "Shoot", .weaponType = 0}).weapon, CharacterWeapon::Bow);
    EXPECT_EQ(CharacterPose::Compute({.state = "Idle", .weaponType = 13}).weapon, CharacterWeapon::Staff);
}

TEST(CharacterPose, AMeleeSwingRaisesTheSwordThenCutsAcrossTheFront)
{
    const CharacterPose rest =
        CharacterPose::Compute({.state = "Melee", .normalizedTime = 0.0f, .weaponType = 12});
    const CharacterPose raised =
        CharacterPose::Compute({.state = "Melee", .normalizedTime = 0.3f, .weaponType = 12});
    const CharacterPose cut =
        CharacterPose::Compute({.state = "Melee", .normalizedTime = 0.55f, .weaponType = 12});
    EXPECT_GT(raised.rightHand.y, 0.6f); // above the shoulders
    EXPECT_LT(raised.rightHand.z, 0.0f); // wound back
    EXPECT_GT(cut.rightHand.z, 0.4f);    // out in front
    EXPECT_LT(cut.rightHand.x, 0.0f);    // across to the left
    EXPECT_LT(cut.rightHand.y, raised.rightHand.y);
    EXPECT_GT(raised.twist, 0.0f);
    EXPECT_LT(cut.twist, raised.twist);
    // Looping clips wrap: the second swing is the first one again.
    const CharacterPose again =
        CharacterPose::Compute({.state = "Melee", .normalizedTime = 1.3f, .weaponType = 12});
    EXPECT_NEAR(again.rightHand.y, raised.rightHand.y, 1e-4f);
    EXPECT_NEAR(rest.phase, 0.0f, 1e-6f);
}

TEST(CharacterPose, TheBowIsDrawnThenReleased)
{
    float lastDraw = -1.0f;
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f})
    {
        const CharacterPose pose =
            CharacterPose::Compute({.state = "Shoot_Bow", .normalizedTime = t, .weaponType = 11});
        EXPECT_GT(pose.bowDraw, lastDraw) << t;
        lastDraw = pose.bowDraw;
        EXPECT_GT(pose.leftHand.z, 0.5f); // the bow arm points ahead the whole time
    }
    EXPECT_NEAR(lastDraw, 1.0f, 1e-4f);
    const CharacterPose drawn =
        CharacterPose::Compute({.state = "Shoot_Bow", .normalizedTime = 0.7f, .weaponType = 11});
    EXPECT_LT(drawn.rightHand.z, drawn.leftHand.z - 0.4f); // the string hand pulled back to the face
    EXPECT_EQ(
        CharacterPose::Compute({.state = "Shoot_Bow", .normalizedTime = 0.8f, .weaponType = 11}).bowDraw,
        0.0f);
}

TEST(CharacterPose, AStaffIsRaisedAndGlowsAtTheCast)
{
    const CharacterPose start =
        CharacterPose::Compute({.state = "Cast", .normalizedTime = 0.05f, .weaponType = 13});
    const CharacterPose cast =
        CharacterPose::Compute({.state = "Cast", .normalizedTime = 0.5f, .weaponType = 13});
    EXPECT_GT(start.rightHand.y, 0.8f);
    EXPECT_GT(cast.rightHand.z, start.rightHand.z + 0.3f);
    EXPECT_GT(cast.glow, start.glow);
    EXPECT_NEAR(cast.glow, 1.0f, 1e-4f);
}

TEST(CharacterPose, TheDeadFallAndStayDown)
{
    const CharacterPose falling =
        CharacterPose::Compute({.state = "Death", .normalizedTime = 0.3f, .loop = false});
    const CharacterPose down =
        CharacterPose::Compute({.state = "Death", .normalizedTime = 4.0f, .loop = false});
    EXPECT_GT(falling.lie, 0.2f);
    EXPECT_LT(falling.lie, 0.9f);
    EXPECT_FLOAT_EQ(down.lie, 1.0f);
    // Death_b without a death state (yet): already lying, whatever the state says.
    const CharacterPose flagged =
        CharacterPose::Compute({.state = "Idle", .normalizedTime = 0.1f, .dead = true});
    EXPECT_EQ(flagged.action, CharacterAction::Dead);
    EXPECT_FLOAT_EQ(flagged.lie, 1.0f);
    EXPECT_FLOAT_EQ(CharacterPose::Compute({.state = "Idle"}).lie, 0.0f);
}

TEST(CharacterPose, MovingCharactersWalkEvenInAnIdleState)
{
    const CharacterPose quarter =
        CharacterPose::Compute({.state = "Idle", .normalizedTime = 0.25f, .speed = 1.0f});
    EXPECT_EQ(quarter.action, CharacterAction::Walk);
    // A quarter into the stride the feet are furthest apart, one ahead and one behind.
    EXPECT_GT(quarter.leftFoot.z, 0.25f);
    EXPECT_LT(quarter.rightFoot.z, -0.25f);
    EXPECT_EQ(CharacterPose::Compute({.state = "Idle", .speed = 0.05f}).action, CharacterAction::Idle);
    // A released stick leaves the hero's "Speed_f" at 0.249: standing.
    EXPECT_EQ(CharacterPose::Compute({.state = "Idle", .speed = 0.249f}).action, CharacterAction::Idle);
    EXPECT_EQ(CharacterPose::Compute({.state = "Idle", .speed = 0.25f}).action, CharacterAction::Walk);
}

TEST(CharacterPose, AShotSplitIntoPullAndReleaseReadsAsOneMotion)
{
    // The pull held at its end (a clip that does not loop) stays fully drawn, not loosed.
    const CharacterPose held = CharacterPose::Compute(
        {.state = "Shoot_Reload", .normalizedTime = 1.6f, .loop = false, .weaponType = 11});
    EXPECT_NEAR(held.bowDraw, 1.0f, 1e-4f);
    const CharacterPose halfway = CharacterPose::Compute(
        {.state = "Shoot_Reload", .normalizedTime = 0.5f, .loop = false, .weaponType = 11});
    EXPECT_GT(halfway.bowDraw, 0.2f);
    EXPECT_LT(halfway.bowDraw, 0.9f);
    // The release starts with the string already loose.
    const CharacterPose loosed =
        CharacterPose::Compute({.state = "Shoot_Release", .normalizedTime = 0.0f, .weaponType = 11});
    EXPECT_EQ(loosed.bowDraw, 0.0f);
}

TEST(CharacterPose, AttackLayerShowsOverWalkingLegsUnlessTheBaseIsDown)
{
    engine::World world;
    engine::RegisterSimulationTypes();
    engine::AddSimulationSystems(world);
    engine::SceneObject& archer = world.CreateObject("Archer");
    auto& animator = archer.AddComponent<engine::Animator>();
    animator.SetController("Archer");
    ASSERT_TRUE(animator.IsReady());
    auto stride = [&]
    {
        const CharacterPose pose = *CharacterPose::Of(archer);
        EXPECT_EQ(pose.action, CharacterAction::Shoot);
        return std::abs(pose.leftFoot.z - pose.rightFoot.z);
    };

    animator.SetFloat("Speed_f", 0.249f);
    animator.SetBool("Reload_b", true);
    world.RunFrames(10);
    const float standing = stride();
    animator.SetFloat("Speed_f", 1.249f);
    world.RunFrames(10);
    // About a quarter into the walk cycle: the feet are far apart under the drawing arms.
    EXPECT_GT(stride(), standing + 0.2f);

    animator.SetBool("Death_b", true);
    world.RunFrames(2);
    EXPECT_EQ(CharacterPose::Of(archer)->action, CharacterAction::Dead);
}

TEST(CharacterPose, SittingLowersTheBody)
{
    const CharacterPose sit = CharacterPose::Compute({.state = "Idle_SittingOnGround"});
    EXPECT_GT(sit.bodyDrop, 0.4f);
    EXPECT_GT(sit.leftFoot.z, 0.3f); // legs stretched out in front
    EXPECT_FLOAT_EQ(CharacterPose::Compute({.state = "Idle"}).bodyDrop, 0.0f);
}

} // namespace
