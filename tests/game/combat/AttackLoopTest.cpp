// The shooting and casting loop both controllers share, driven through each controller the way the
// ranges and the animation relays drive it. Each case names the owner and the few rules that differ:
// where a shot is aimed and whether a caster turns while walking.
#include "CombatTestSupport.h"

#include "game/combat/EnemyPlayerController.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Trap.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace
{

using combattest::AddDummy;
using combattest::AddEffect;
using combattest::AddSphere;
using combattest::Dummy;
using game::AttackLoopStyle;
using game::TargetType;

struct Owner
{
    const char* name; // also what the log calls it
    bool hero;
    float shotAimHeight;        // an archer aims this far above its target's feet
    bool castTurnsWhileWalking; // a caster turns with its legs walking
    int projectileDamage;       // what one of its projectiles takes off
};

const Owner kOwners[] = {
    {"PlayerController", true, 0.0f, false, 10},
    {"EnemyPlayerController", false, 2.0f, true, 5},
};

void PrintTo(const Owner& owner, std::ostream* out)
{
    *out << owner.name;
}

float Yaw(const engine::Transform& t)
{
    const glm::vec3 f = t.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class AttackLoopTest : public ::testing::TestWithParam<Owner>
{
  protected:
    std::unique_ptr<engine::World> world;
    std::unique_ptr<combattest::Stage> staging;
    engine::SceneObject* root = nullptr;
    engine::Animator* animator = nullptr;
    engine::RigidBody* body = nullptr;
    engine::SceneObject* model = nullptr;
    game::PlayerController* hero = nullptr;
    game::EnemyPlayerController* enemy = nullptr;

    void SetUp() override { Fresh(); }

    // A new world, for tables whose cases each need their own.
    void Fresh()
    {
        staging.reset();
        hero = nullptr;
        enemy = nullptr;
        world = combattest::NewWorld();
        staging = std::make_unique<combattest::Stage>(*world);
    }
    combattest::Stage& Staged() { return *staging; }

    // Runs `call` on whichever controller the case has: both take the same calls.
    template <class F> decltype(auto) On(F&& call) { return hero ? call(*hero) : call(*enemy); }

    TargetType Foes() const { return GetParam().hero ? TargetType::Enemy : TargetType::Player; }

    // The owner at the origin facing +Z, with an animator that keeps its parameters (no clips play)
    // and a projectile model far from everything: a trap against the owner's foes, without a burst.
    void AddOwner(AttackLoopStyle style)
    {
        root = &Staged().Add("Shooter");
        body = &root->AddComponent<engine::RigidBody>();
        AddSphere(*root, 0.5f, false);
        auto& mortal = root->AddComponent<game::MortalCharacter>();
        mortal.MaxHP = 100;
        mortal.deathEffect =
            engine::Ref<engine::ParticleEffect>(AddEffect(Staged().Add("Death", root), 0.5f));
        animator = &Staged().Add("Model", root).AddComponent<engine::Animator>();
        engine::SceneObject& bone = Staged().Add("Bone", root, {0.0f, 1.0f, 0.5f});
        model = &Staged().Add("Arrow", nullptr, {1000.0f, -1000.0f, 1000.0f});
        AddSphere(*model, 0.3f, true);
        auto& trap = model->AddComponent<game::Trap>();
        trap.TargetTypes = {Foes()};
        trap.hpDamage = GetParam().projectileDamage; // the enemy's own; the hero rolls its own

        const bool shooting = style == AttackLoopStyle::Shooting;
        if (GetParam().hero)
        {
            hero = &root->AddComponent<game::PlayerController>();
            hero->playerType = shooting ? game::PlayerType::Archer : game::PlayerType::Caster;
            hero->mortalCharacter = engine::Ref<game::MortalCharacter>(mortal);
            hero->AttackPower = GetParam().projectileDamage;
        }
        else
        {
            enemy = &root->AddComponent<game::EnemyPlayerController>();
            enemy->weaponType = shooting ? game::WeaponType::Bow : game::WeaponType::Staff;
        }
        On(
            [&](auto& c)
            {
                c.rigidbody = engine::Ref<engine::RigidBody>(*body);
                c.animator = engine::Ref<engine::Animator>(*animator);
                c.projectileStartBone = engine::Ref<engine::Transform>(bone.GetTransform());
                c.projectile = engine::TemplateRef<>(model->Handle());
            });
    }

    Dummy AddFoe(const std::string& name, glm::vec3 at) { return AddDummy(Staged(), name, at, 100, Foes()); }

    void Start()
    {
        Staged().Go();
        world->RunFrames(1);
        // A hero's projectile rolls for a critical hit: never one here.
        world->GetRandom().ScriptFloats({1.0f, 1.0f, 1.0f, 1.0f});
    }

    void StartAttack(Dummy& foe)
    {
        On([&](auto& c) { c.StartAttack(*foe.target); });
    }
    void StopAttack(Dummy& foe)
    {
        On([&](auto& c) { c.StopAttack(*foe.target); });
    }
    void Loaded()
    {
        On([](auto& c) { c.Loaded(); });
    }
    void Shoot()
    {
        On([](auto& c) { c.Shoot(); });
    }
    bool IsAttacking()
    {
        return On([](auto& c) { return c.IsAttacking(); });
    }
    glm::vec3 TargetPosition()
    {
        return On([](auto& c) { return c.TargetPosition(); });
    }
    void SetProjectileFlight(float speed, float distance)
    {
        On(
            [&](auto& c)
            {
                c.RangeAttackProjectileSpeed = speed;
                c.RangeAttackProjectileMaxDistance = distance;
            });
    }

    // Copies of the projectile model now in flight.
    size_t Flying() const
    {
        size_t flying = 0;
        for (const game::Trap* trap : world->FindAll<game::Trap>())
        {
            flying += trap->GetTransform().Position().y > -500.0f ? 1 : 0;
        }
        return flying;
    }
};

std::string OwnerName(const ::testing::TestParamInfo<Owner>& info)
{
    return info.param.name;
}

// ---------------------------------------------------------------- the shooting loop

TEST_P(AttackLoopTest, ShootingDrawsWaitsForTheBowReleasesAndDrawsAgain)
{
    AddOwner(AttackLoopStyle::Shooting);
    Dummy foe = AddFoe("Foe", {0, 0, 6});
    Start();
    StartAttack(foe);
    EXPECT_TRUE(animator->GetBool("Reload_b"));
    world->RunFor(0.5);
    EXPECT_FALSE(animator->GetBool("Shoot_b")); // not before the bow is loaded
    Loaded();
    world->RunFrames(2);
    EXPECT_TRUE(animator->GetBool("Shoot_b"));
    EXPECT_FALSE(animator->GetBool("Reload_b"));
    EXPECT_EQ(TargetPosition(), glm::vec3(0, GetParam().shotAimHeight, 6));

    Shoot();
    EXPECT_EQ(Flying(), 1u);
    world->RunFrames(2);
    EXPECT_TRUE(animator->GetBool("Reload_b"));
    EXPECT_FALSE(animator->GetBool("Shoot_b"));
}

TEST_P(AttackLoopTest, AttackSpeedOfZeroSlowsTheArcherInsteadOfFreezingIt)
{
    AddOwner(AttackLoopStyle::Shooting);
    Dummy foe = AddFoe("Foe", {6, 0, 0});
    Start();
    On([](auto& c) { c.SetAttackSpeed(0.0f); });
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed_f"), game::AttackLoop::SlowestAttackSpeed);
    StartAttack(foe);
    Loaded();
    world->RunFor(2.0);
    EXPECT_FALSE(animator->GetBool("Shoot_b")); // still turning: 0.25 / 0.1 seconds
    world->RunFor(1.0);
    EXPECT_TRUE(animator->GetBool("Shoot_b"));
}

TEST_P(AttackLoopTest, ShootingLoopThatFailsEndsTheAttackSoTheNextTargetStartsANewOne)
{
    AddOwner(AttackLoopStyle::Shooting);
    Dummy first = AddFoe("First", {0, 0, 6});
    Dummy second = AddFoe("Second", {0, 0, 8});
    Start();
    engine::LogCapture log;
    On([](auto& c) { c.rigidbody = nullptr; }); // a template missing its body: aiming fails
    StartAttack(first);
    world->RunFrames(1);
    EXPECT_TRUE(log.Contains(std::string(GetParam().name) + " has no rigid body"));
    EXPECT_FALSE(IsAttacking());
    EXPECT_FALSE(animator->GetBool("Reload_b"));

    On([&](auto& c) { c.rigidbody = engine::Ref<engine::RigidBody>(*body); });
    StartAttack(second);
    EXPECT_TRUE(IsAttacking());
    EXPECT_TRUE(animator->GetBool("Reload_b"));
    Loaded();
    world->RunFor(0.5);
    EXPECT_TRUE(animator->GetBool("Shoot_b"));
}

TEST_P(AttackLoopTest, LoopStoppedAndRestartedInOneFrameKeepsTheNewLoopGoing)
{
    // The old loop notices its stop a frame later; by then the new one has drawn the bow or begun to cast.
    struct Case
    {
        AttackLoopStyle style;
        const char* parameter;
    };
    for (const Case& c :
         {Case{AttackLoopStyle::Shooting, "Reload_b"}, Case{AttackLoopStyle::Casting, "Shoot_b"}})
    {
        SCOPED_TRACE(c.parameter);
        Fresh();
        AddOwner(c.style);
        Dummy first = AddFoe("First", {0, 0, 6});
        Dummy second = AddFoe("Second", {0, 0, 8});
        Start();
        StartAttack(first);
        world->RunFrames(2);
        StopAttack(first);
        StartAttack(second);
        world->RunFrames(3);
        EXPECT_TRUE(animator->GetBool(c.parameter));
        EXPECT_TRUE(IsAttacking());
    }
}

// ---------------------------------------------------------------- the casting loop

TEST_P(AttackLoopTest, CasterAimsAboveItsTargetEveryTwoSecondsOverAttackSpeed)
{
    AddOwner(AttackLoopStyle::Casting);
    Dummy foe = AddFoe("Foe", {0, 0, 6});
    Start();
    On([](auto& c) { c.SetAttackSpeed(2.0f); });
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeed_f"), 2.0f);
    StartAttack(foe);
    EXPECT_TRUE(animator->GetBool("Shoot_b"));
    foe.root->GetTransform().SetPosition({6, 0, 0});
    world->RunFor(0.9);
    EXPECT_EQ(TargetPosition(), glm::vec3(0, 2, 6)); // the next aim is 1 s on
    world->RunFor(0.2);
    EXPECT_EQ(TargetPosition(), glm::vec3(6, 2, 0));
}

TEST_P(AttackLoopTest, ArcherTurnsOnlyWhileStandingACasterAsItsOwnerSays)
{
    struct Case
    {
        AttackLoopStyle style;
        float speed; // "Speed_f": walking at and above 0.25
        bool standing;
    };
    const Case cases[] = {
        {AttackLoopStyle::Shooting, 1.249f, false}, {AttackLoopStyle::Shooting, 0.25f, false},
        {AttackLoopStyle::Shooting, 0.249f, true},  {AttackLoopStyle::Casting, 1.249f, false},
        {AttackLoopStyle::Casting, 0.249f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.style == AttackLoopStyle::Shooting ? "shooting" : "casting") + " at " +
                     std::to_string(c.speed));
        Fresh();
        AddOwner(c.style);
        Dummy foe = AddFoe("Foe", {6, 0, 0});
        Start();
        animator->SetFloat("Speed_f", c.speed);
        StartAttack(foe);
        world->RunFor(0.4);
        const bool turns =
            c.standing || (c.style == AttackLoopStyle::Casting && GetParam().castTurnsWhileWalking);
        EXPECT_NEAR(Yaw(root->GetTransform()), turns ? 90.0f : 0.0f, 0.5f);
    }
}

// ---------------------------------------------------------------- shots and projectiles

TEST_P(AttackLoopTest, AShotWithNoLoopRunningReleasesNothing)
{
    struct Case
    {
        const char* name;
        AttackLoopStyle style;
        bool startThenStop;
    };
    const Case cases[] = {
        {"an archer before any attack", AttackLoopStyle::Shooting, false},
        {"a caster before any attack", AttackLoopStyle::Casting, false},
        {"an archer whose attack stopped", AttackLoopStyle::Shooting, true},
        {"a caster whose attack stopped", AttackLoopStyle::Casting, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        AddOwner(c.style);
        Dummy foe = AddFoe("Foe", {0, 0, 6});
        Start();
        engine::LogCapture log;
        if (c.startThenStop)
        {
            StartAttack(foe);
            StopAttack(foe);
        }
        Loaded();
        Shoot();
        EXPECT_EQ(Flying(), 0u);
        EXPECT_FALSE(On([](auto& controller) { return controller.IsBowLoaded(); }));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    }
}

TEST_P(AttackLoopTest, AProjectileThatHitsNothingIsRemovedWhenItsFlightEnds)
{
    AddOwner(AttackLoopStyle::Shooting);
    Dummy foe = AddFoe("Foe", {0, 0, 30});
    Start();
    SetProjectileFlight(5.0f, 5.0f); // 5 units in 1 second
    StartAttack(foe);
    Shoot();
    ASSERT_EQ(Flying(), 1u);
    world->RunFor(0.9);
    EXPECT_EQ(Flying(), 1u);
    world->RunFor(0.2);
    EXPECT_EQ(Flying(), 0u);
    EXPECT_EQ(foe.mortal->Health.Value(), 100);
}

TEST_P(AttackLoopTest, AProjectileItsTrapHasTakenCareOfIsLeftToItWhenTheFlightEnds)
{
    // With a burst the trap stays until the burst is over, past the end of the flight; without one it
    // is gone at the hit. Either way the end of the flight does nothing more.
    for (float burstSeconds : {0.0f, 1.2f})
    {
        SCOPED_TRACE(burstSeconds);
        Fresh();
        AddOwner(AttackLoopStyle::Casting);
        if (burstSeconds > 0.0f)
        {
            engine::SceneObject& burst = Staged().Add("Burst", model);
            model->GetComponent<game::Trap>()->particleSystem =
                engine::Ref<engine::ParticleEffect>(AddEffect(burst, burstSeconds));
        }
        Dummy foe = AddFoe("Foe", {0, 1, 4});
        foe.body->radius = 2.5f; // big enough for a spell aimed 2 above its feet
        Start();
        SetProjectileFlight(5.0f, 5.0f); // 5 units, through the foe, in 1 second
        StartAttack(foe);
        Shoot();
        const int after = 100 - GetParam().projectileDamage;
        world->RunFor(0.9);
        EXPECT_EQ(foe.mortal->Health.Value(), after);
        EXPECT_EQ(Flying(), burstSeconds > 0.0f ? 1u : 0u);
        world->RunFor(0.2); // the flight ends
        EXPECT_EQ(Flying(), burstSeconds > 0.0f ? 1u : 0u) << "a burst under way plays out";
        world->RunFor(0.6);
        EXPECT_EQ(Flying(), 0u);
        EXPECT_EQ(foe.mortal->Health.Value(), after);
    }
}

INSTANTIATE_TEST_SUITE_P(BothControllers, AttackLoopTest, ::testing::ValuesIn(kOwners), OwnerName);

} // namespace
