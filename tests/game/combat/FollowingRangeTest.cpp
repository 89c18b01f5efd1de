/*
 * Drives one enemy and one hero, built in code, through the start, the walk and the end of a
 * chase. ChaseScene wires the enemy's following range to its body, animator, attack range and
 * health, and each test then moves, hurts or destroys the hero and steps the world. A target comes
 * either from the hero's body entering the following sphere or from SetTarget, and the tests read
 * the result from the target handle, the enemy's x position and the animator's speed. One frame is
 * exactly one physics step here, so distances can be checked as a number of steps.
 */
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using combattest::AddSphere;
using combattest::RecordingController;
using combattest::Stage;

// speed 250 × 0.02 s × 0.02 = 0.1 units per physics step.
constexpr float kSpeed = 250.0f;
// Written out, not computed: whoever changes kSpeed or the fixed step in ChaseScene must change
// this too.
constexpr float kStep = 0.1f;

// An enemy at the origin with a following range of 6 and an attack range of 1.5, and a hero far
// away: a root with the PlayerController, its body (Target) and its own reach trigger as children.
struct ChaseScene
{
    // Frame and physics step have the same length, so RunFrames(n) makes n physics steps. The
    // distance checks count on that.
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
    engine::SceneObject* enemy = nullptr;
    game::MortalCharacter* enemyMortal = nullptr;
    engine::Animator* animator = nullptr;
    game::FollowingRange* following = nullptr;
    game::AttackRange* attack = nullptr;
    engine::SceneObject* hero = nullptr;
    engine::SceneObject* heroBody = nullptr;
    engine::SceneObject* heroReach = nullptr;
    game::MortalCharacter* heroMortal = nullptr;

    ChaseScene()
    {
        game::InstallGame(*world);
        Stage stage(*world);
        enemy = &stage.Add("Enemy");
        enemy->AddComponent<engine::RigidBody>();
        AddSphere(*enemy, 0.5f, false);
        enemy->AddComponent<RecordingController>();
        animator = &enemy->AddComponent<engine::Animator>();
        enemyMortal = &enemy->AddComponent<game::MortalCharacter>();
        enemyMortal->MaxHP = 10;
        // The enemy's object must outlive its death, because a test still reads its position and
        // animator afterwards.
        enemyMortal->dontDestroyOnDeath = true;
        engine::SceneObject& attackObject = stage.Add("Attack", enemy);
        AddSphere(attackObject, 1.5f, true);
        attack = &attackObject.AddComponent<game::AttackRange>();
        attack->characterController = enemy->Handle();
        attack->TargetTypes = {game::TargetType::Player};
        attack->mortalCharacter = engine::Ref<game::MortalCharacter>(*enemyMortal);
        engine::SceneObject& followObject = stage.Add("Follow", enemy);
        AddSphere(followObject, 6.0f, true);
        following = &followObject.AddComponent<game::FollowingRange>();
        // The range sits on a child, but it has to move the whole enemy, so it is given the root's
        // body.
        following->rigidbody = engine::Ref<engine::RigidBody>(*enemy->GetComponent<engine::RigidBody>());
        following->speed = kSpeed;
        following->animator = engine::Ref<engine::Animator>(*animator);
        following->attackRange = engine::Ref<game::AttackRange>(*attack);
        following->mortalCharacter = engine::Ref<game::MortalCharacter>(*enemyMortal);

        hero = &stage.Add("Hero", nullptr, glm::vec3(40.0f, 0.0f, 0.0f));
        hero->AddComponent<game::PlayerController>();
        heroMortal = &hero->AddComponent<game::MortalCharacter>();
        heroMortal->MaxHP = 10;
        heroMortal->dontDestroyOnDeath = true;
        heroBody = &stage.Add("Body", hero);
        AddSphere(*heroBody, 0.5f, false);
        auto& target = heroBody->AddComponent<game::Target>();
        target.TargetType = game::TargetType::Player;
        target.mortalCharacter = engine::Ref<game::MortalCharacter>(*heroMortal);
        heroReach = &stage.Add("Reach", hero);
        AddSphere(*heroReach, 3.0f, true);
        stage.Go();
        // Runs one step with the hero still at 40, far outside both ranges, so that every test
        // begins without a chase.
        Step();
    }

    void Step(int steps = 1) { world->RunFrames(steps); }
    float EnemyX() const { return enemy->GetTransform().Position().x; }
    float SpeedF() const { return animator->GetFloat("Speed_f"); }
    // Moves the hero's root, and its body and reach trigger with it, then runs one step so that
    // the triggers notice. In that step the enemy finds its target but does not walk yet: the
    // first test expects 0.1 only after one more step.
    void PlaceHero(float x)
    {
        hero->GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
        Step();
    }
};

TEST(FollowingRangeTest, AnEnemyWalksToTheHeroUntilItsAttackRangeReachesIt)
{
    ChaseScene scene;
    // At 5 the body's near edge is at 4.5, inside the following range of 6, while the attack range
    // reaches a body only within 2.
    scene.PlaceHero(5.0f);
    ASSERT_EQ(scene.following->Target(), scene.heroBody->Handle());

    for (int i = 1; i <= 5; ++i)
    {
        scene.Step();
        EXPECT_NEAR(scene.EnemyX(), kStep * static_cast<float>(i), 1e-4f);
        EXPECT_FLOAT_EQ(scene.SpeedF(), 1.249f);
    }
    const glm::vec3 facing = scene.enemy->GetTransform().Forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f);
    EXPECT_NEAR(facing.z, 0.0f, 1e-4f);

    // Enough steps to walk 6 more units, which would carry the enemy past the hero at 5. Ending
    // near 3 shows that the attack range stopped it.
    scene.Step(60);
    // The attack range (1.5) touches the body (0.5) once they are less than 2 apart.
    EXPECT_NEAR(scene.EnemyX(), 3.0f, kStep + 1e-3f);
    EXPECT_TRUE(scene.attack->CanAttack.Value());
    EXPECT_FLOAT_EQ(scene.SpeedF(), 0.0f);
    const float stoppedAt = scene.EnemyX();
    scene.Step(20);
    // Twenty more steps must not add any drift once the enemy stands.
    EXPECT_FLOAT_EQ(scene.EnemyX(), stoppedAt);
}

TEST(FollowingRangeTest, AnEnemyHitFromAfarWalksToTheHero)
{
    ChaseScene scene;
    scene.PlaceHero(-20.0f);
    EXPECT_FALSE(scene.following->Target().IsAlive());

    // The body is about 20 away, so no trigger can have found it. SetTarget starts the chase
    // whatever the distance, and the three steps lead towards negative x.
    scene.following->SetTarget(scene.heroBody->Handle());
    scene.Step(3);
    EXPECT_NEAR(scene.EnemyX(), -3 * kStep, 1e-4f);
}

TEST(FollowingRangeTest, TheChaseEndsWhenEitherSideDies)
{
    for (bool heroDies : {true, false})
    {
        SCOPED_TRACE(heroDies ? "the hero dies" : "the enemy dies");
        ChaseScene scene;
        scene.PlaceHero(5.0f);
        scene.Step(3);
        (heroDies ? scene.heroMortal : scene.enemyMortal)->ApplyDamage(100);
        // Checked before any step runs: the death itself has to clear the target, not the next
        // physics update.
        EXPECT_FALSE(scene.following->Target().IsAlive());
        const float x = scene.EnemyX();
        scene.Step(10);
        EXPECT_FLOAT_EQ(scene.EnemyX(), x);
        EXPECT_FLOAT_EQ(scene.SpeedF(), 0.0f);

        // Being told again changes nothing: a dead hero is not followed, a dead enemy follows nobody.
        scene.following->SetTarget(scene.heroBody->Handle());
        EXPECT_FALSE(scene.following->Target().IsAlive());
    }
}

TEST(FollowingRangeTest, OnlyTheHerosBodyStartsOrEndsTheChase)
{
    ChaseScene scene;
    // Only the hero's reach trigger overlaps the following range (8.5 - 3 < 6 < 8.5 - 0.5).
    scene.PlaceHero(8.5f);
    scene.Step(3);
    EXPECT_FALSE(scene.following->Target().IsAlive());
    EXPECT_FLOAT_EQ(scene.EnemyX(), 0.0f);

    scene.PlaceHero(5.0f);
    EXPECT_EQ(scene.following->Target(), scene.heroBody->Handle());
    // The reach trigger leaves while the body stays inside: still chasing.
    scene.heroReach->GetTransform().SetLocalPosition(glm::vec3(30.0f, 0.0f, 0.0f));
    // The reach trigger now sits at x 35 with a radius of 3, well outside the following range, and
    // its leaving must not be taken for the hero's.
    scene.Step(2);
    EXPECT_EQ(scene.following->Target(), scene.heroBody->Handle());

    // The body leaves: the chase ends.
    scene.PlaceHero(12.0f);
    // The body's near edge is at 11.5 and the enemy has walked a few tenths at most, so the gap is
    // far beyond 6.
    EXPECT_FALSE(scene.following->Target().IsAlive());
}

TEST(FollowingRangeTest, AFollowedHeroThatIsDestroyedLeavesTheEnemyStanding)
{
    ChaseScene scene;
    scene.following->SetTarget(scene.heroBody->Handle());
    scene.Step(2);
    // The hero goes away without losing any health, so this chase ends by another way than death.
    // The scene's hero pointers must not be used after this.
    scene.world->Destroy(*scene.hero);
    const float x = scene.EnemyX();
    scene.Step(5);
    EXPECT_FLOAT_EQ(scene.EnemyX(), x);
    EXPECT_FLOAT_EQ(scene.SpeedF(), 0.0f);
}

} // namespace
