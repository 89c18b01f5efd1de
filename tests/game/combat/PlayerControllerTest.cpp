// The hero's controller driven the way the range and the animation relays drive it: targets reported
// by hand, blows, loads and shots called as the clips would call them, draws scripted.
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RicochetRange.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Joystick.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using combattest::AddDummy;
using combattest::AddEffect;
using combattest::AddSphere;
using combattest::Dummy;
using game::PlayerController;
using game::PlayerType;
using game::TargetType;

struct Hero
{
    engine::SceneObject* root = nullptr;
    PlayerController* controller = nullptr;
    game::MortalCharacter* mortal = nullptr;
    game::CharacterExperience* experience = nullptr;
    engine::Animator* animator = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Joystick* stick = nullptr;
    engine::SceneObject* bone = nullptr;
};

class PlayerControllerTest : public ::testing::Test
{
  protected:
    std::unique_ptr<engine::World> world;
    std::unique_ptr<combattest::Stage> staging;

    void SetUp() override { Fresh(); }

    // A new world, for tables whose cases each need their own.
    void Fresh()
    {
        staging.reset();
        world = combattest::NewWorld();
        staging = std::make_unique<combattest::Stage>(*world);
    }
    combattest::Stage& Staged() { return *staging; }
    engine::Random& Draws() { return world->GetRandom(); }

    // A hero facing +Z at the origin, with an animator that keeps its parameters (no clips play) and a
    // projectile model far from everything.
    Hero AddHero(PlayerType type)
    {
        Hero h;
        h.root = &Staged().Add("Hero");
        h.body = &h.root->AddComponent<engine::RigidBody>();
        AddSphere(*h.root, 0.5f, false);
        h.mortal = &h.root->AddComponent<game::MortalCharacter>();
        h.mortal->MaxHP = 100;
        h.mortal->deathEffect =
            engine::Ref<engine::ParticleEffect>(AddEffect(Staged().Add("Death", h.root), 0.5f));
        h.experience = &h.root->AddComponent<game::CharacterExperience>();
        h.experience->levelExperience = {0, 10, 25, 45, 1000};
        h.controller = &h.root->AddComponent<PlayerController>();
        h.animator = &Staged().Add("Model", h.root).AddComponent<engine::Animator>();
        h.bone = &Staged().Add("Bone", h.root, {0.0f, 1.0f, 0.5f});
        h.stick = &Staged().Add("Stick").AddComponent<engine::Joystick>();

        PlayerController& c = *h.controller;
        c.playerType = type;
        c.rigidbody = engine::Ref<engine::RigidBody>(*h.body);
        c.animator = engine::Ref<engine::Animator>(*h.animator);
        c.mortalCharacter = engine::Ref<game::MortalCharacter>(*h.mortal);
        c.characterExperience = engine::Ref<game::CharacterExperience>(*h.experience);
        c.Speed = 100.0f;
        c.AttackPower = 10;
        c.projectileStartBone = engine::Ref<engine::Transform>(h.bone->GetTransform());
        c.projectile = engine::TemplateRef<>(AddProjectileModel().Handle());
        return h;
    }

    engine::SceneObject& AddProjectileModel()
    {
        engine::SceneObject& model = Staged().Add("Arrow", nullptr, {1000.0f, -1000.0f, 1000.0f});
        AddSphere(model, 0.3f, true);
        model.AddComponent<game::Trap>().TargetTypes = {TargetType::Enemy, TargetType::Targets};
        return model;
    }

    Dummy AddTarget(const std::string& name, glm::vec3 at, int hp, int experience = 0)
    {
        Dummy d = AddDummy(Staged(), name, at, hp, TargetType::Enemy);
        if (experience > 0)
        {
            auto& spawner = d.root->AddComponent<game::ExperienceSpawner>();
            spawner.mortalCharacter = engine::Ref<game::MortalCharacter>(*d.mortal);
            spawner.ExperienceCount = experience;
        }
        return d;
    }

    void Start()
    {
        Staged().Go();
        world->RunFrames(1);
    }

    std::vector<game::Trap*> Projectiles() const
    {
        std::vector<game::Trap*> flying;
        for (game::Trap* trap : world->FindAll<game::Trap>())
        {
            if (trap->Object().Name() == "Arrow" && trap->GetTransform().Position().y > -500.0f)
            {
                flying.push_back(trap);
            }
        }
        return flying;
    }
};

float Yaw(const engine::Transform& t)
{
    const glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// ---------------------------------------------------------------- damage of one attack

TEST_F(PlayerControllerTest, CriticalHitsMultiplyByTheRoundedMultiplier)
{
    struct Case
    {
        float probability;
        float multiplier;
        float draw;
        int damage;
    };
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f, 20},  // probability 0 is critical only on a draw of exactly 0
        {0.0f, 2.0f, 1e-6f, 10}, //
        {1.0f, 2.0f, 1.0f, 20},  // probability 1 makes every hit critical, a draw of 1 included
        {0.5f, 0.5f, 0.1f, 0},   // 0.5 rounds to 0: a critical hit deals nothing
        {0.5f, 0.4f, 0.1f, 0},   //
        {0.5f, 1.5f, 0.1f, 20},  // 1.5 and 2.5 both round to 2
        {0.5f, 2.5f, 0.1f, 20},  //
        {0.5f, 3.5f, 0.1f, 40},  // 3.5 rounds up to the even 4
        {0.5f, 2.6f, 0.6f, 10},  // not critical: the multiplier plays no part
    };
    Hero hero = AddHero(PlayerType::Warrior);
    Dummy dummy = AddTarget("Dummy", {0, 0, 2}, 100000);
    Start();
    hero.controller->StartAttack(*dummy.target);
    int healthBefore = dummy.mortal->Health.Value();
    int totalBefore = 0;
    for (const Case& c : cases)
    {
        hero.controller->CriticalProbability = c.probability;
        hero.controller->CriticalMultiplayer = c.multiplier;
        Draws().ScriptFloats({c.draw, 0.5f}); // the critical draw, then the dummy's dodge draw
        hero.controller->ApplyDamage();
        EXPECT_EQ(healthBefore - dummy.mortal->Health.Value(), c.damage)
            << c.probability << " " << c.multiplier << " " << c.draw;
        EXPECT_EQ(hero.controller->TotalDamage() - totalBefore, c.damage);
        healthBefore = dummy.mortal->Health.Value();
        totalBefore = hero.controller->TotalDamage();
    }
}

TEST_F(PlayerControllerTest, TotalDamageCountsHitsTheTargetDodgedOrArmourAbsorbed)
{
    Hero hero = AddHero(PlayerType::Warrior);
    Dummy dummy = AddTarget("Dummy", {0, 0, 2}, 100);
    dummy.mortal->Armor = 15;
    dummy.mortal->DodgeProbability = 0.5f;
    Start();
    hero.controller->CriticalProbability = 0.5f;
    hero.controller->CriticalMultiplayer = 3.0f;
    hero.controller->StartAttack(*dummy.target);
    Draws().ScriptFloats({0.1f, 0.2f, 0.9f, 0.9f}); // critical and dodged; plain and absorbed
    hero.controller->ApplyDamage();
    hero.controller->ApplyDamage();
    EXPECT_EQ(dummy.mortal->Health.Value(), 100);
    EXPECT_EQ(hero.controller->TotalDamage(), 30 + 10);
}

TEST_F(PlayerControllerTest, LifeStealHealsRoundedHalvesToEvenAndNeverAboveMaximum)
{
    struct Case
    {
        float lifeSteal;
        int attackPower;
        int healthBefore;
        int healthAfter;
    };
    const Case cases[] = {
        {0.5f, 5, 50, 52},   // 2.5 rounds to 2
        {0.5f, 3, 50, 52},   // 1.5 rounds to 2
        {0.5f, 7, 50, 54},   // 3.5 rounds to 4
        {0.3f, 10, 50, 53},  //
        {1.0f, 10, 95, 100}, // capped at MaximumHP
        {0.0f, 10, 50, 50},  // no life steal
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lifeSteal << " of " << c.attackPower);
        Fresh();
        Hero hero = AddHero(PlayerType::Warrior);
        Dummy dummy = AddTarget("Dummy", {0, 0, 2}, 1000);
        Start();
        hero.controller->LifeSteal = c.lifeSteal;
        hero.controller->AttackPower = c.attackPower;
        hero.mortal->Health.Set(c.healthBefore);
        hero.controller->StartAttack(*dummy.target);
        Draws().ScriptFloats({1.0f, 0.5f});
        hero.controller->ApplyDamage();
        EXPECT_EQ(hero.mortal->Health.Value(), c.healthAfter);
    }
}

TEST_F(PlayerControllerTest, LifeStealLeavesADeadHeroDead)
{
    Hero hero = AddHero(PlayerType::Warrior);
    Dummy dummy = AddTarget("Dummy", {0, 0, 2}, 1000);
    Start();
    hero.controller->LifeSteal = 1.0f;
    hero.controller->StartAttack(*dummy.target);
    hero.mortal->Health.Set(0);
    // The range would stop the attack at the hero's death; a blow already under way still lands.
    Draws().ScriptFloats({1.0f, 0.5f});
    hero.controller->ApplyDamage();
    EXPECT_EQ(hero.mortal->Health.Value(), 0);
    EXPECT_TRUE(hero.mortal->IsDead.Value());
}

// ---------------------------------------------------------------- the warrior

TEST_F(PlayerControllerTest, WarriorBlowHitsEveryListedTargetAndOneListedTwiceTwice)
{
    Hero hero = AddHero(PlayerType::Warrior);
    Dummy near = AddTarget("Near", {0, 0, 2}, 100);
    Dummy far = AddTarget("Far", {3, 0, 3}, 100);
    Dummy twice = AddTarget("Twice", {-3, 0, 3}, 100);
    Start();
    for (Dummy* d : {&near, &far, &twice, &twice})
    {
        hero.controller->StartAttack(*d->target);
    }
    EXPECT_EQ(hero.animator->GetInt("MeleeType_int"), 1);
    Draws().ScriptFloats({1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f});
    engine::SceneObject* struckBy = nullptr;
    engine::Subscription watch = far.mortal->Hit.Subscribe(
        [&](const int32_t&, const bool&, const engine::Ref<engine::SceneObject>& attacker)
        { struckBy = attacker.Get(); });
    hero.controller->ApplyDamage();
    EXPECT_EQ(near.mortal->Health.Value(), 90);
    EXPECT_EQ(far.mortal->Health.Value(), 90);
    EXPECT_EQ(struckBy, hero.root) << "the blow names its hero";
    EXPECT_EQ(twice.mortal->Health.Value(), 80);
    EXPECT_EQ(hero.controller->TotalDamage(), 40);

    // Leaving one by one: the last exit ends the attack.
    hero.controller->StopAttack(*near.target);
    hero.controller->StopAttack(*far.target);
    hero.controller->StopAttack(*twice.target);
    EXPECT_TRUE(hero.controller->IsAttacking());
    hero.controller->StopAttack(*twice.target);
    EXPECT_FALSE(hero.controller->IsAttacking());
    EXPECT_EQ(hero.animator->GetInt("MeleeType_int"), -1);
    // A blow whose clip was already playing lands on nothing.
    hero.controller->ApplyDamage();
    EXPECT_EQ(near.mortal->Health.Value(), 90);
}

TEST_F(PlayerControllerTest, KillExperienceIsCreditedOnceForTheKillingHit)
{
    Hero hero = AddHero(PlayerType::Warrior);
    Dummy weak = AddTarget("Weak", {0, 0, 2}, 10, 3);
    Dummy sturdy = AddTarget("Sturdy", {2, 0, 2}, 100, 7);
    Start();
    hero.controller->ExperienceBonus = 2;
    // Listed twice: the first hit kills, the second would land on a corpse.
    hero.controller->StartAttack(*weak.target);
    hero.controller->StartAttack(*sturdy.target);
    hero.controller->StartAttack(*weak.target);
    engine::LogCapture log;
    Draws().ScriptFloats({1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f});
    hero.controller->ApplyDamage();
    EXPECT_TRUE(weak.mortal->IsDead.Value());
    EXPECT_EQ(weak.mortal->Health.Value(), 0); // struck once
    EXPECT_EQ(sturdy.mortal->Health.Value(), 90);
    EXPECT_EQ(hero.experience->Experience().Value(), 5);
    EXPECT_TRUE(log.Contains("Hero received 5 exp. 5/10"));
    EXPECT_EQ(hero.controller->TotalDamage(), 20);
    // The dead target left the list by its death, twice over.
    EXPECT_EQ(hero.controller->Targets().size(), 1u);

    // A target already dead when it comes into range is dropped at once and credits nothing.
    Dummy corpse = AddTarget("Corpse", {-2, 0, 2}, 10, 4);
    Staged().Go();
    world->RunFrames(1);
    corpse.mortal->Health.Set(0);
    hero.controller->StartAttack(*corpse.target);
    Draws().ScriptFloats({1.0f, 0.5f});
    hero.controller->ApplyDamage();
    EXPECT_EQ(hero.experience->Experience().Value(), 5);
}

TEST_F(PlayerControllerTest, StandingHeroTurnsToItsTargetAndAWalkingOneOnlyOnceItStops)
{
    Hero hero = AddHero(PlayerType::Warrior);
    Dummy dummy = AddTarget("Dummy", {3, 0, 0}, 100);
    Start();
    hero.controller->EnableControl(engine::Ref<engine::Joystick>(*hero.stick));

    hero.stick->SetAxes(0.0f, -1.0f); // walking away, towards -Z
    world->RunFor(0.1);
    hero.controller->StartAttack(*dummy.target);
    world->RunFor(1.0);
    EXPECT_NEAR(std::abs(Yaw(hero.root->GetTransform())), 180.0f, 1.0f);

    hero.stick->SetAxes(0.0f, 0.0f);
    world->RunFor(1.0);
    const glm::vec3 toTarget = dummy.root->GetTransform().Position() - hero.root->GetTransform().Position();
    EXPECT_NEAR(Yaw(hero.root->GetTransform()), glm::degrees(std::atan2(toTarget.x, toTarget.z)), 1.0f);
}

// ---------------------------------------------------------------- movement

TEST_F(PlayerControllerTest, JoystickMovesAndTurnsTheHeroInThePhysicsStep)
{
    Hero hero = AddHero(PlayerType::Warrior);
    Start();
    // Without control nothing moves and "Speed_f" is never written.
    hero.stick->SetAxes(1.0f, 0.0f);
    world->RunFor(0.2);
    EXPECT_EQ(hero.root->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(hero.animator->GetFloat("Speed_f"), 0.0f);

    hero.controller->EnableControl(engine::Ref<engine::Joystick>(*hero.stick));
    struct Case
    {
        glm::vec2 axes;
        float speedF;
        glm::vec3 perStep; // Speed 100 x fixed step 0.02 x 0.02 x deflection
        float yaw;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, 1.249f, {0.0f, 0.0f, 0.04f}, 0.0f},
        {{0.5f, 0.0f}, 0.499f, {0.02f, 0.0f, 0.0f}, 90.0f},
        {{0.0f, 0.0f}, 0.249f, {0.0f, 0.0f, 0.0f}, 90.0f}, // released: standing, still facing where it went
    };
    for (const Case& c : cases)
    {
        hero.stick->SetAxes(c.axes.x, c.axes.y);
        world->RunFor(0.02); // lets the new axes reach one step
        const glm::vec3 before = hero.root->GetTransform().Position();
        world->StepWith(0.02);
        const glm::vec3 moved = hero.root->GetTransform().Position() - before;
        EXPECT_NEAR(hero.animator->GetFloat("Speed_f"), c.speedF, 1e-5f) << c.axes.x << "," << c.axes.y;
        EXPECT_NEAR(glm::length(moved - c.perStep), 0.0f, 1e-4f) << c.axes.x << "," << c.axes.y;
        EXPECT_NEAR(Yaw(hero.root->GetTransform()), c.yaw, 0.5f) << c.axes.x << "," << c.axes.y;
    }

    // A dead hero stays where it fell, and "Speed_f" keeps its last value.
    hero.stick->SetAxes(0.0f, 1.0f);
    hero.mortal->Health.Set(0);
    const glm::vec3 fell = hero.root->GetTransform().Position();
    world->RunFor(0.2);
    EXPECT_EQ(hero.root->GetTransform().Position(), fell);
    EXPECT_NEAR(hero.animator->GetFloat("Speed_f"), 0.249f, 1e-5f);
}

// ---------------------------------------------------------------- the archer

TEST_F(PlayerControllerTest, ArcherAimsAtTheCyclesPointWhileWalkingAndAimsAgainWhenStanding)
{
    struct Case
    {
        const char* name;
        glm::vec2 axes;
        bool aimsAgain;
    };
    const Case cases[] = {{"walking", {-1.0f, 0.0f}, false}, {"standing", {0.0f, 0.0f}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        Hero hero = AddHero(PlayerType::Archer);
        Dummy dummy = AddTarget("Dummy", {0, 0, 6}, 100);
        Start();
        hero.controller->EnableControl(engine::Ref<engine::Joystick>(*hero.stick));
        hero.stick->SetAxes(c.axes.x, c.axes.y);
        world->RunFor(0.1);

        hero.controller->StartAttack(*dummy.target);
        EXPECT_TRUE(hero.animator->GetBool("Reload_b"));
        EXPECT_FALSE(hero.animator->GetBool("Shoot_b"));
        const glm::vec3 cyclePoint = dummy.root->GetTransform().Position();
        dummy.root->GetTransform().SetPosition({4, 0, 6}); // steps aside while the bow is drawn
        world->RunFor(0.5);
        EXPECT_FALSE(hero.animator->GetBool("Shoot_b")); // not before the bow is loaded
        hero.controller->Loaded();
        world->RunFrames(2);
        EXPECT_TRUE(hero.animator->GetBool("Shoot_b"));
        EXPECT_FALSE(hero.animator->GetBool("Reload_b"));

        hero.controller->Shoot();
        ASSERT_EQ(Projectiles().size(), 1u);
        const glm::vec3 aim = c.aimsAgain ? glm::vec3(4, 0, 6) : cyclePoint;
        const engine::Transform& arrow = Projectiles()[0]->GetTransform();
        const glm::vec3 expected = glm::normalize(aim - arrow.Position());
        EXPECT_GT(glm::dot(arrow.Forward(), expected), 0.9999f);
        EXPECT_EQ(Projectiles()[0]->hpDamage, 10);

        // The shot starts the next cycle: the bow is drawn again.
        world->RunFrames(2);
        EXPECT_TRUE(hero.animator->GetBool("Reload_b"));
        EXPECT_FALSE(hero.animator->GetBool("Shoot_b"));
    }
}

TEST_F(PlayerControllerTest, ArcherShootsOnceItsOwnTurnEndsWhateverElseTurnsTheHero)
{
    Hero hero = AddHero(PlayerType::Archer);
    Dummy dummy = AddTarget("Dummy", {6, 0, 0}, 100);
    Start();
    hero.controller->StartAttack(*dummy.target);
    // Something else turns the hero meanwhile, slowly: the archer waits for its own turn, not for that one.
    engine::Tweens::Rotate(*hero.root, glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)), 30.0f);
    hero.controller->Loaded();
    world->RunFor(0.1);
    EXPECT_FALSE(hero.animator->GetBool("Shoot_b")); // its turn takes 0.25 seconds
    world->RunFor(0.25);
    EXPECT_TRUE(hero.animator->GetBool("Shoot_b"));
}

TEST_F(PlayerControllerTest, TargetRemovedWithoutDyingEndsTheAttackSoTheNextOneStartsAfresh)
{
    // A target taken out of the scene sends no exit and no death: the hero must not go on attacking air
    // nor stay marked as attacking, which would keep the next target from starting anything.
    struct Case
    {
        PlayerType type;
        const char* parameter;
        int attacking; // the parameter's value while attacking
        int idle;
    };
    for (const Case& c :
         {Case{PlayerType::Warrior, "MeleeType_int", 1, -1}, Case{PlayerType::Archer, "Reload_b", 1, 0}})
    {
        SCOPED_TRACE(c.parameter);
        Fresh();
        Hero hero = AddHero(c.type);
        Dummy gone = AddTarget("Gone", {0, 0, 3}, 100);
        Dummy next = AddTarget("Next", {0, 0, 5}, 100);
        Start();
        auto read = [&]
        {
            return c.type == PlayerType::Warrior ? hero.animator->GetInt(c.parameter)
                                                 : static_cast<int>(hero.animator->GetBool(c.parameter));
        };
        hero.controller->StartAttack(*gone.target);
        world->RunFrames(2);
        world->Destroy(*gone.root);
        if (c.type == PlayerType::Warrior)
        {
            hero.controller->ApplyDamage(); // the next blow finds nobody
        }
        else
        {
            hero.controller
                ->Loaded(); // the draw under way ends, its arrow leaves, the next cycle finds nobody
            world->RunFor(0.3);
            hero.controller->Shoot();
        }
        world->RunFrames(2);
        EXPECT_FALSE(hero.controller->IsAttacking());
        EXPECT_EQ(read(), c.idle);

        hero.controller->StartAttack(*next.target);
        EXPECT_TRUE(hero.controller->IsAttacking());
        EXPECT_EQ(read(), c.attacking);
    }
}

// ---------------------------------------------------------------- the caster and projectiles

TEST_F(PlayerControllerTest, CasterAimsAboveTheNearestTargetAndACastAfterTheLastTargetLeftReleasesNothing)
{
    Hero hero = AddHero(PlayerType::Caster);
    Dummy far = AddTarget("Far", {0, 0, 8}, 100);
    Dummy near = AddTarget("Near", {0, 0, 5}, 100);
    Start();
    hero.controller->StartAttack(*far.target);
    hero.controller->StartAttack(*near.target);
    EXPECT_TRUE(hero.animator->GetBool("Shoot_b"));
    world->RunFor(2.1); // the next aim picks the nearest
    EXPECT_EQ(hero.controller->TargetPosition(), glm::vec3(0, 2, 5));

    hero.controller->Shoot();
    EXPECT_EQ(Projectiles().size(), 1u);

    hero.controller->StopAttack(*near.target);
    hero.controller->StopAttack(*far.target);
    world->RunFrames(1);
    EXPECT_FALSE(hero.animator->GetBool("Shoot_b"));
    hero.controller->Shoot(); // a cast event from a clip still playing
    EXPECT_EQ(Projectiles().size(), 1u);
}

TEST_F(PlayerControllerTest, ProjectileHitReportsCountTowardsTheHero)
{
    Hero hero = AddHero(PlayerType::Archer);
    Dummy dummy = AddTarget("Dummy", {0, 1, 5}, 10, 4);
    Start();
    hero.controller->LifeSteal = 0.5f;
    hero.mortal->Health.Set(50);
    hero.controller->StartAttack(*dummy.target);
    Draws().ScriptFloats({1.0f}); // the arrow's critical draw
    hero.controller->Shoot();
    world->RunFor(0.5);
    // The trap without a burst removed itself on the hit; its watch must leave it alone.
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_TRUE(dummy.mortal->IsDead.Value());
    EXPECT_EQ(hero.controller->TotalDamage(), 10);
    EXPECT_EQ(hero.mortal->Health.Value(), 55);
    EXPECT_EQ(hero.experience->Experience().Value(), 4);
    world->RunFor(6.0); // past the end of the flight
    EXPECT_EQ(hero.experience->Experience().Value(), 4);
}

TEST_F(PlayerControllerTest, RicochetBounceKeepsItsCoursePastTheEndOfTheFirstFlight)
{
    Hero hero = AddHero(PlayerType::Archer);
    // A ricochet arrow: a search sphere on the projectile, its bounce as long as the attack range.
    engine::SceneObject& range = Staged().Add("Range", hero.root);
    AddSphere(range, 4.0f, true);
    auto& attackRange = range.AddComponent<game::AttackRange>();
    attackRange.characterController = hero.root->Handle();
    engine::SceneObject& model = Staged().Add("Arrow", nullptr, {1000.0f, -1000.0f, 1000.0f});
    AddSphere(model, 0.3f, true);
    auto& ricochet = model.AddComponent<game::TrapRicochet>();
    ricochet.TargetTypes = {TargetType::Enemy};
    ricochet.ricochetDamages = {0.5f};
    engine::SceneObject& search = Staged().Add("Search", &model);
    AddSphere(search, 1.0f, true);
    search.AddComponent<game::RicochetRange>().TargetTypes = {TargetType::Enemy};
    ricochet.ricochetRange = engine::Ref<game::RicochetRange>(*search.GetComponent<game::RicochetRange>());
    hero.controller->projectile = engine::TemplateRef<>(model.Handle());

    Dummy first = AddTarget("First", {0, 1, 10}, 100);
    Dummy second = AddTarget("Second", {2, 1, 12}, 100);
    Start();
    // A flight of 10 units in 0.2 seconds: it ends just after the first hit, while the bounce is under way.
    hero.controller->RangeAttackProjectileSpeed = 10.0f;
    hero.controller->RangeAttackProjectileMaxDistance = 2.0f;
    hero.controller->StartAttack(*first.target);
    Draws().ScriptFloats({1.0f});
    hero.controller->Shoot();
    world->RunFor(0.6);
    EXPECT_EQ(first.mortal->Health.Value(), 90);
    EXPECT_EQ(second.mortal->Health.Value(), 95);
    EXPECT_TRUE(Projectiles().empty());
}

} // namespace
