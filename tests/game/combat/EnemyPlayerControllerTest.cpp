// The enemy controller driven the way its ranges and animation relays drive it: targets reported by
// hand, blows, loads and shots called as the clips would call them; then whole enemies with their
// following and attack ranges closing in on a hero.
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Trap.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace
{

using combattest::AddDummy;
using combattest::AddEffect;
using combattest::AddSphere;
using combattest::Dummy;
using game::EnemyPlayerController;
using game::TargetType;
using game::WeaponType;

// Plain pointers into objects the world or its stage owns, so they are good only until the next
// Fresh(). `attack` and `following` stay null unless AddEnemy is called with `ranges`.
struct Enemy
{
    engine::SceneObject* root = nullptr;
    EnemyPlayerController* controller = nullptr;
    game::MortalCharacter* mortal = nullptr;
    engine::Animator* animator = nullptr;
    game::AttackRange* attack = nullptr;
    game::FollowingRange* following = nullptr;
};

// The hero is split over two objects: damage and detection go through `target` and `collider` on
// the body child, while health sits on the root. Moving the root carries the body along.
struct Hero
{
    engine::SceneObject* root = nullptr;
    engine::SceneObject* body = nullptr;
    game::MortalCharacter* mortal = nullptr;
    game::Target* target = nullptr;
    engine::SphereCollider* collider = nullptr;
};

// Each test stages its characters, calls Start() to bring them to life and then drives the
// controller. Tests that loop over cases call Fresh() at the top of each pass, so no case inherits
// attacks, animator values or scripted random numbers from the one before.
class EnemyPlayerControllerTest : public ::testing::Test
{
  protected:
    std::unique_ptr<engine::World> world;
    // Declared after the world so that it is destroyed first: the stage holds a reference to that
    // world and may still own objects made by it.
    std::unique_ptr<combattest::Stage> staging;

    void SetUp() override { Fresh(); }

    void Fresh()
    {
        // The old stage has to go before the world it refers to is replaced. Every Enemy, Hero and
        // Dummy obtained earlier dangles from here on.
        staging.reset();
        // Frame and fixed step have the same length, so a frame stands for one physics step:
        // RunFor(2.0) is about 100 steps, and a walk of 0.1 a step makes 5 units a second.
        world =
            std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
        game::InstallGame(*world);
        staging = std::make_unique<combattest::Stage>(*world);
    }
    combattest::Stage& Staged() { return *staging; }

    // An enemy facing +Z with an animator that keeps its parameters, a projectile model far from
    // everything (its trap without a burst, against the hero) and, when `ranges`, a following range of
    // 6 and an attack range of `reach` against the hero, walking 0.1 a step.
    Enemy AddEnemy(const std::string& name, WeaponType weapon, glm::vec3 at, bool ranges = false,
                   float reach = 1.5f)
    {
        Enemy e;
        e.root = &Staged().Add(name, nullptr, at);
        auto& body = e.root->AddComponent<engine::RigidBody>();
        AddSphere(*e.root, 0.5f, false);
        e.mortal = &e.root->AddComponent<game::MortalCharacter>();
        // Set while the object is still staged, because the components are created only in Start()
        // and take their starting values from these fields.
        e.mortal->MaxHP = 50;
        e.mortal->deathEffect =
            engine::Ref<engine::ParticleEffect>(AddEffect(Staged().Add(name + " Death", e.root), 0.5f));
        e.controller = &e.root->AddComponent<EnemyPlayerController>();
        e.animator = &Staged().Add(name + " Model", e.root).AddComponent<engine::Animator>();
        engine::SceneObject& bone = Staged().Add(name + " Bone", e.root, {0.0f, 1.0f, 0.5f});

        EnemyPlayerController& c = *e.controller;
        c.weaponType = weapon;
        // Given to every enemy whatever its weapon, so a bare-handed one that leaves
        // "MeleeType_int" alone does so because of its weapon type and not for want of a melee
        // type.
        c.meleeType = game::MeleeType::TwoHanded;
        c.rigidbody = engine::Ref<engine::RigidBody>(body);
        c.animator = engine::Ref<engine::Animator>(*e.animator);
        c.AttackPower = 7;
        c.projectileStartBone = engine::Ref<engine::Transform>(bone.GetTransform());
        // The model is an ordinary object that enters the world with the rest, so FindAll<Trap>
        // finds it too. Its height of -1000 is what lets Flying() tell it from a released copy.
        engine::SceneObject& model = Staged().Add(name + " Arrow", nullptr, {1000.0f, -1000.0f, 1000.0f});
        AddSphere(model, 0.3f, true);
        auto& trap = model.AddComponent<game::Trap>();
        trap.TargetTypes = {TargetType::Player};
        trap.hpDamage = 5;
        c.projectile = engine::TemplateRef<>(model.Handle());
        // Without ranges nothing reports targets to the controller, so a test decides by itself
        // when StartAttack and StopAttack come, and distances to the foe play no part in that.
        if (ranges)
        {
            engine::SceneObject& attackObject = Staged().Add(name + " Attack", e.root);
            AddSphere(attackObject, reach, true);
            e.attack = &attackObject.AddComponent<game::AttackRange>();
            // The range sits on a child object, so it is given the root, where the controller
            // component lives.
            e.attack->characterController = e.root->Handle();
            e.attack->TargetTypes = {TargetType::Player};
            e.attack->mortalCharacter = engine::Ref<game::MortalCharacter>(*e.mortal);
            engine::SceneObject& followObject = Staged().Add(name + " Follow", e.root);
            AddSphere(followObject, 6.0f, true);
            e.following = &followObject.AddComponent<game::FollowingRange>();
            e.following->rigidbody = engine::Ref<engine::RigidBody>(body);
            e.following->speed = 250.0f;
            e.following->animator = engine::Ref<engine::Animator>(*e.animator);
            // Links the two ranges: the wide one brings the enemy closer, the narrow one covers
            // the distance at which it attacks. With the default reach of 1.5 and a hero body of
            // radius 0.5, the spheres touch at 2 units.
            e.following->attackRange = engine::Ref<game::AttackRange>(*e.attack);
            e.following->mortalCharacter = engine::Ref<game::MortalCharacter>(*e.mortal);
        }
        return e;
    }

    // A hero as the templates make one: the controller on the root, the body (Target) on a child.
    Hero AddHero(glm::vec3 at, const std::string& name = "Hero")
    {
        Hero h;
        h.root = &Staged().Add(name, nullptr, at);
        h.root->AddComponent<engine::RigidBody>();
        h.root->AddComponent<game::PlayerController>();
        h.mortal = &h.root->AddComponent<game::MortalCharacter>();
        h.mortal->MaxHP = 100;
        // Keeps the hero's objects after death. The tests go on using its target, health and
        // collider then, and one of them revives it.
        h.mortal->dontDestroyOnDeath = true;
        h.mortal->deathEffect =
            engine::Ref<engine::ParticleEffect>(AddEffect(Staged().Add(name + " Death", h.root), 0.5f));
        h.body = &Staged().Add(name + " Body", h.root);
        h.collider = &AddSphere(*h.body, 0.5f, false);
        h.mortal->bodyCollider = engine::Ref<engine::Collider>(*h.collider);
        h.target = &h.body->AddComponent<game::Target>();
        h.target->TargetType = TargetType::Player;
        h.target->mortalCharacter = engine::Ref<game::MortalCharacter>(*h.mortal);
        return h;
    }

    // May be called again in the middle of a test: Go() empties the stage, so a second call adopts
    // only what was added since. It also runs one frame, which moves characters already in the
    // world.
    void Start()
    {
        Staged().Go();
        world->RunFrames(1);
    }

    // Copies of the enemies' projectile models now in flight.
    size_t Flying() const
    {
        size_t flying = 0;
        for (const game::Trap* trap : world->FindAll<game::Trap>())
        {
            // A shot starts at the bone, about 1 above the ground, and counts; the model at -1000
            // does not. An enemy placed below -500 would break this count.
            flying += trap->GetTransform().Position().y > -500.0f ? 1 : 0;
        }
        return flying;
    }
};

// ---------------------------------------------------------------- the weapons

TEST_F(EnemyPlayerControllerTest, EachWeaponStartsItsOwnAttackAndStopsIt)
{
    struct Case
    {
        WeaponType weapon;
        const char* parameter; // what the attack switches on; none for bare hands
        int on;
        int off;
    };
    const Case cases[] = {
        {WeaponType::Melee, "MeleeType_int", 2, -1}, // the melee type's number, TwoHanded
        {WeaponType::Bow, "Reload_b", 1, 0},
        {WeaponType::Staff, "Shoot_b", 1, 0},
        {WeaponType::BareHand, nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.weapon));
        Fresh();
        Enemy enemy = AddEnemy("Enemy", c.weapon, {0, 0, 0});
        Dummy foe = AddDummy(Staged(), "Foe", {0, 0, 4}, 100, TargetType::Player);
        Start();
        // The melee parameter is an int and the others are bools, brought here to 0 or 1 so one
        // table can hold both. Bare hands have a null name, so call this only when `c.parameter`
        // is set.
        auto read = [&]
        {
            return c.weapon == WeaponType::Melee ? enemy.animator->GetInt(c.parameter)
                                                 : static_cast<int>(enemy.animator->GetBool(c.parameter));
        };
        // Puts the parameter at its "no attack" value first. Melee must then go from -1 to 2 and
        // back, and bare hands must leave the -1 untouched; an unset parameter would read 0.
        enemy.animator->SetInt("MeleeType_int", -1);
        enemy.controller->StartAttack(*foe.target);
        EXPECT_TRUE(enemy.controller->IsAttacking());
        EXPECT_EQ(enemy.controller->CurrentTarget(), foe.target);
        if (c.parameter)
        {
            EXPECT_EQ(read(), c.on);
        }
        else
        {
            EXPECT_EQ(enemy.animator->GetInt("MeleeType_int"), -1);
            EXPECT_FALSE(enemy.animator->GetBool("Shoot_b"));
            EXPECT_FALSE(enemy.animator->GetBool("Reload_b"));
        }
        world->RunFrames(2);
        enemy.controller->StopAttack(*foe.target);
        world->RunFrames(2);
        EXPECT_FALSE(enemy.controller->IsAttacking());
        EXPECT_EQ(enemy.controller->CurrentTarget(), nullptr);
        if (c.parameter)
        {
            EXPECT_EQ(read(), c.off);
        }
    }
}

TEST_F(EnemyPlayerControllerTest, ABlowHitsTheLatestTargetWithTheAttackPowerOnlyWhileAttacking)
{
    for (WeaponType weapon : {WeaponType::Melee, WeaponType::BareHand})
    {
        SCOPED_TRACE(static_cast<int>(weapon));
        Fresh();
        Enemy enemy = AddEnemy("Enemy", weapon, {0, 0, 0});
        Dummy first = AddDummy(Staged(), "First", {0, 0, 2}, 100, TargetType::Player);
        Dummy second = AddDummy(Staged(), "Second", {1, 0, 2}, 100, TargetType::Player);
        Start();
        // Must do nothing, as there is no target yet. The health of exactly 100 and 93 checked
        // below would also show a blow that was kept and dealt later.
        enemy.controller->ApplyDamage(); // a clip's event before any attack
        enemy.controller->StartAttack(*first.target);
        enemy.controller->StartAttack(*second.target); // replaces the first
        world->GetRandom().ScriptFloats({1.0f});       // no dodge; no critical draw is made
        engine::SceneObject* struckBy = nullptr;
        // The subscription lasts as long as `watch`, so it has to stay a named local; the handler
        // writes to `struckBy`, which is declared before it and so outlives it.
        engine::Subscription watch = second.mortal->Hit.Subscribe(
            [&](const int32_t&, const bool&, const engine::Ref<engine::SceneObject>& attacker)
            { struckBy = attacker.Get(); });
        enemy.controller->ApplyDamage();
        EXPECT_EQ(first.mortal->Health.Value(), 100);
        // One blow of AttackPower 7 from 100 leaves 93. Two blows, or a critical one, would give
        // another number.
        EXPECT_EQ(second.mortal->Health.Value(), 93);
        EXPECT_EQ(struckBy, enemy.root) << "the blow names its enemy";
        enemy.controller->StopAttack();
        enemy.controller->ApplyDamage();
        EXPECT_EQ(second.mortal->Health.Value(), 93);
    }
}

// ---------------------------------------------------------------- shots

TEST_F(EnemyPlayerControllerTest, AMeleeEnemysShotEventReleasesNothing)
{
    // A melee enemy never starts a loop, so a shot event from its clip finds none running (the ranged
    // weapons' cases are in the shared loop's tests).
    Enemy enemy = AddEnemy("Enemy", WeaponType::Melee, {0, 0, 0});
    Dummy foe = AddDummy(Staged(), "Foe", {0, 0, 6}, 100, TargetType::Player);
    Start();
    // Opened after Start(), so only lines logged by the three calls below are compared.
    engine::LogCapture log;
    enemy.controller->StartAttack(*foe.target);
    enemy.controller->Loaded();
    enemy.controller->Shoot();
    EXPECT_EQ(Flying(), 0u);
    EXPECT_FALSE(enemy.controller->IsBowLoaded());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

// ---------------------------------------------------------------- enemies around a hero

TEST_F(EnemyPlayerControllerTest, EveryEnemyStopsAndStandsWhenTheHeroDies)
{
    Hero hero = AddHero({0, 0, 0});
    const WeaponType weapons[] = {WeaponType::Melee, WeaponType::Bow, WeaponType::Staff,
                                  WeaponType::BareHand};
    std::vector<Enemy> enemies;
    for (size_t i = 0; i < std::size(weapons); ++i)
    {
        // Places the four a quarter turn apart, 5 units from the hero: at +Z, +X, -Z and -X. That
        // is inside the following range of 6 but outside the attack reach, so each has to walk
        // about 3 units, some 0.6 seconds.
        const float angle = glm::radians(90.0f * static_cast<float>(i));
        enemies.push_back(AddEnemy("Enemy " + std::to_string(i), weapons[i],
                                   glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * 5.0f, true));
    }
    Start();
    world->RunFor(2.0); // they close in and attack
    for (const Enemy& e : enemies)
    {
        EXPECT_TRUE(e.controller->IsAttacking()) << e.root->Name();
        EXPECT_EQ(e.controller->CurrentTarget(), hero.target);
    }

    world->GetRandom().ScriptFloats({1.0f});
    // Far more than the hero's 100 health, so this one call kills. No frame runs before the checks
    // below, which means the enemies must let go during the call itself and not at their next
    // update.
    hero.target->ApplyDamage(1000);
    std::vector<glm::vec3> stoodAt;
    for (const Enemy& e : enemies)
    {
        EXPECT_FALSE(e.controller->IsAttacking()) << e.root->Name();
        EXPECT_EQ(e.controller->CurrentTarget(), nullptr);
        EXPECT_FALSE(e.following->Target().IsAlive());
        stoodAt.push_back(e.root->GetTransform().Position());
    }
    world->RunFor(3.0);
    for (size_t i = 0; i < enemies.size(); ++i)
    {
        const Enemy& e = enemies[i];
        // Compared exactly, without tolerance: even a small drift left over from walking fails.
        EXPECT_EQ(e.root->GetTransform().Position(), stoodAt[i]) << e.root->Name();
        // Only enemy 0 carries the melee weapon, and stopping writes -1 for it. The other three
        // never touch the parameter, which keeps its initial 0.
        EXPECT_EQ(e.animator->GetInt("MeleeType_int"), i == 0 ? -1 : 0);
        EXPECT_FALSE(e.animator->GetBool("Shoot_b"));
        EXPECT_FALSE(e.animator->GetBool("Reload_b"));
        e.controller->Loaded();
        e.controller->Shoot(); // a clip still playing releases nothing
    }
    // Also requires that arrows and spells released before the hero died are gone after the three
    // seconds.
    EXPECT_EQ(Flying(), 0u);
}

TEST_F(EnemyPlayerControllerTest, AnEnemyWhoseHeroDiedInReachGoesForTheNextLiveHero)
{
    // The dead hero's body went off inside the attack range: no exit ever comes. A hero alive again,
    // revived where it fell or a new one coming in from afar, must not find the enemy frozen.
    struct Case
    {
        const char* name;
        bool revive;
    };
    for (const Case& c : {Case{"revived where it fell", true}, Case{"a new hero", false}})
    {
        SCOPED_TRACE(c.name);
        Fresh();
        Hero hero = AddHero({0, 0, 0});
        Enemy enemy = AddEnemy("Enemy", WeaponType::Melee, {0, 0, 4}, true);
        Start();
        world->RunFor(1.5);
        ASSERT_TRUE(enemy.controller->IsAttacking());
        world->GetRandom().ScriptFloats({1.0f});
        hero.target->ApplyDamage(1000);
        world->RunFor(1.0);
        // The count alone therefore does not tell whether there is someone to attack, which is why
        // the enemy can be idle with a count of 1.
        EXPECT_EQ(enemy.attack->TargetCount(), 1) << "the dead hero stays counted";
        EXPECT_FALSE(enemy.controller->IsAttacking());

        engine::SceneObject* next = hero.root;
        game::Target* nextTarget = hero.target;
        if (c.revive)
        {
            hero.mortal->Health.Set(100);
            // Health alone is not enough: death switched the body collider off, and until it is on
            // again the ranges cannot detect the hero.
            hero.collider->SetEnabled(true);
        }
        else
        {
            // The enemy stopped about 2 units from the origin, so this hero appears some 4.5 away:
            // within the following range, beyond the attack reach. The enemy has to turn from the
            // dead hero and walk.
            Hero fresh = AddHero({0, 0, 6.5f}, "Next Hero");
            Start();
            next = fresh.root;
            nextTarget = fresh.target;
        }
        world->RunFor(2.0);
        EXPECT_TRUE(enemy.controller->IsAttacking());
        EXPECT_EQ(enemy.controller->CurrentTarget(), nextTarget);
        // One in both cases: the revived hero must not be counted twice, and the dead one must not
        // remain beside the new one.
        EXPECT_EQ(enemy.attack->TargetCount(), 1);

        // It walks away: the enemy follows, as with any hero.
        next->GetTransform().SetPosition(next->GetTransform().Position() + glm::vec3(4.5f, 0.0f, 0.0f));
        // With about 2 units between them before, a sidestep of 4.5 leaves roughly 4.9: out of
        // attack reach but still inside the following range of 6. Five steps are enough for the
        // exit to be noticed.
        world->RunFor(0.1);
        EXPECT_FALSE(enemy.controller->IsAttacking());
        const glm::vec3 before = enemy.root->GetTransform().Position();
        world->RunFor(1.0);
        // A loose lower bound: at 5 units a second the enemy could cover far more, but it stops
        // once the hero is in reach again.
        EXPECT_GT(glm::length(enemy.root->GetTransform().Position() - before), 0.5f);
    }
}

} // namespace
