// What a hit that got past dodge and armour ends with: a number over an enemy and its chase of the
// hero, a number over the hero, nothing on anything else; and what a hit does when the scene lacks
// the label pool, the enemy its following range, or the scene its hero.
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShowingUpValues.h"
#include "game/combat/ShowingUpValuesPool.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/AssetStore.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using combattest::AddDummy;
using combattest::AddEffect;
using combattest::AddSphere;
using combattest::Dummy;
using game::TargetType;

// What a scene is built without.
struct Leave
{
    // True means the piece is left out, so a default Leave builds the whole scene.
    bool pool = false;
    bool following = false;
    bool hero = false;
    // Keeps the hero and its body but gives the body no Target: a hero can be found, yet there is
    // nothing on it to chase.
    bool heroTarget = false;
};

// The stage for every test here. Pointers to pieces that were left out stay null: `following`
// without the following range, and all the hero pointers without the hero.
struct Scene
{
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    engine::SceneObject* enemy = nullptr;
    engine::SceneObject* enemyModel = nullptr;
    game::MortalCharacter* enemyMortal = nullptr;
    game::FollowingRange* following = nullptr;
    engine::SceneObject* hero = nullptr;
    engine::SceneObject* heroModel = nullptr;
    engine::SceneObject* heroBody = nullptr;
    game::MortalCharacter* heroMortal = nullptr;
    Dummy chest;

    // An enemy far from a hero (outside its following range), a chest, and the label pool with the
    // shipped templates; `leave` takes pieces out.
    explicit Scene(Leave leave = Leave())
    {
        combattest::Stage stage(*world);
        if (!leave.pool)
        {
            auto& pool = stage.Add("Labels").AddComponent<game::ShowingUpValuesPool>();
            std::string error;
            pool.showingUpEnemyDamageTemplate =
                world->Assets().TemplateOf<game::ShowingUpValues>("EnemyDamageLabel", &error);
            pool.showingUpReceivingDamageTemplate =
                world->Assets().TemplateOf<game::ShowingUpValues>("ReceivedDamageLabel", &error);
            EXPECT_EQ(error, "");
        }

        enemy = &stage.Add("Enemy");
        enemy->AddComponent<engine::RigidBody>();
        enemyMortal = &enemy->AddComponent<game::MortalCharacter>();
        enemyMortal->MaxHP = 20;
        // Taken off each hit that is not dodged: a hit of 10 costs 7.
        enemyMortal->Armor = 3;
        // The dead enemy stays in the scene, so the tests can still read its health and the labels
        // under its model.
        enemyMortal->dontDestroyOnDeath = true;
        enemyMortal->deathEffect =
            engine::Ref<engine::ParticleEffect>(AddEffect(stage.Add("Death", enemy), 0.2f));
        enemy->AddComponent<game::EnemyPlayerController>();
        // The tests look for the enemy's labels directly under this child.
        enemyModel = &stage.Add("Model", enemy);
        enemyMortal->animator = engine::Ref<engine::Animator>(enemyModel->AddComponent<engine::Animator>());
        engine::SceneObject& attackObject = stage.Add("Attack", enemy);
        AddSphere(attackObject, 1.0f, true);
        auto& attack = attackObject.AddComponent<game::AttackRange>();
        attack.characterController = enemy->Handle();
        attack.mortalCharacter = engine::Ref<game::MortalCharacter>(*enemyMortal);
        if (!leave.following)
        {
            engine::SceneObject& followObject = stage.Add("Follow", enemy);
            // With a radius of 3 and the hero at 40, the trigger can never start a chase by
            // itself. Any chase in these tests comes from a hit.
            AddSphere(followObject, 3.0f, true);
            following = &followObject.AddComponent<game::FollowingRange>();
            following->rigidbody = engine::Ref<engine::RigidBody>(*enemy->GetComponent<engine::RigidBody>());
            following->attackRange = engine::Ref<game::AttackRange>(attack);
            following->mortalCharacter = engine::Ref<game::MortalCharacter>(*enemyMortal);
        }

        if (!leave.hero)
        {
            hero = &stage.Add("Hero", nullptr, {40, 0, 0});
            hero->AddComponent<game::PlayerController>();
            heroMortal = &hero->AddComponent<game::MortalCharacter>();
            heroMortal->MaxHP = 100;
            // Differs from the enemy's 3, so a label that used the wrong character's armour would
            // show another number.
            heroMortal->Armor = 2;
            heroMortal->dontDestroyOnDeath = true;
            heroModel = &stage.Add("Model", hero);
            heroMortal->animator = engine::Ref<engine::Animator>(heroModel->AddComponent<engine::Animator>());
            heroBody = &stage.Add("Body", hero);
            AddSphere(*heroBody, 0.5f, false);
            if (!leave.heroTarget)
            {
                auto& target = heroBody->AddComponent<game::Target>();
                target.TargetType = TargetType::Player;
                target.mortalCharacter = engine::Ref<game::MortalCharacter>(*heroMortal);
            }
        }
        // Neither enemy nor hero, to show that a hit on such a mortal has no reaction beyond the
        // loss of health.
        chest = AddDummy(stage, "Chest", {-40, 0, 0}, 30, TargetType::Targets);
        stage.Go();
        world->RunFrames(1);
    }

    // The texts of the labels now over `model`.
    std::vector<std::string> LabelsOver(const engine::SceneObject* model) const
    {
        std::vector<std::string> texts;
        for (const game::ShowingUpValues* shown : world->FindAll<game::ShowingUpValues>())
        {
            // Counts just the labels whose direct parent is the model, which tells an enemy's
            // labels from the hero's. A null model gives an empty list.
            const engine::Transform* parent = shown->GetTransform().Parent();
            if (model && parent == &model->GetTransform())
            {
                texts.push_back(shown->label->text);
            }
        }
        return texts;
    }
    // Without a following range the answer is false before heroBody is touched. With one but
    // without a hero, heroBody is null, so a caller must not ask.
    bool Chasing() const { return following && following->Target() == heroBody->Handle(); }
};

using Texts = std::vector<std::string>;

TEST(HitReactionTest, AHitEnemyShowsItsDamageAndChasesTheHeroEvenWhenArmourTookItAll)
{
    struct Case
    {
        int damage;
        const char* label;
        bool dies;
    };
    const Case cases[] = {
        {3, "0", false},  // all absorbed: still a label, still a chase
        {10, "7", false}, //
        {40, "37", true}, // the killing hit shows its label; a dead enemy chases nobody
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.damage);
        Scene scene;
        // Fixes the random roll of the hit: 1.0 is a roll that does not dodge. A test scripts one
        // such value for each hit it deals.
        scene.world->GetRandom().ScriptFloats({1.0f});
        scene.enemyMortal->ApplyDamage(c.damage);
        // The label shows the damage after armour, not the health lost: 40 - 3 gives "37" although
        // the enemy had 20 health. A hit of 3 leaves 0 and still shows a label.
        EXPECT_EQ(scene.LabelsOver(scene.enemyModel), Texts{c.label});
        EXPECT_EQ(scene.Chasing(), !c.dies);
        EXPECT_EQ(scene.enemyMortal->IsDead.Value(), c.dies);
    }
}

TEST(HitReactionTest, TheHeroShowsWhatItTookAndOtherMortalsOnlyLoseHealth)
{
    Scene scene;
    // Two values for two hits, the hero's and then the chest's.
    scene.world->GetRandom().ScriptFloats({1.0f, 1.0f});
    scene.heroMortal->ApplyDamage(12);
    // 12 less the hero's armour of 2.
    EXPECT_EQ(scene.LabelsOver(scene.heroModel), Texts{"10"});
    EXPECT_EQ(scene.LabelsOver(scene.enemyModel), Texts{});
    // A hit on the hero must not set the enemy on it; the chase answers hits on the enemy.
    EXPECT_FALSE(scene.Chasing());

    scene.chest.mortal->ApplyDamage(5);
    EXPECT_EQ(scene.chest.mortal->Health.Value(), 25);
    // The one label is the hero's from above, so the chest added none anywhere in the world, not
    // merely none over itself.
    EXPECT_EQ(scene.world->FindAll<game::ShowingUpValues>().size(), 1u);
}

TEST(HitReactionTest, ADodgedHitShowsNothingAndStartsNoChase)
{
    Scene scene;
    scene.enemyMortal->DodgeProbability = 0.5f;
    // A roll of 0.2 lies below the dodge probability of 0.5, so the hit is dodged.
    scene.world->GetRandom().ScriptFloats({0.2f});
    scene.enemyMortal->ApplyDamage(10);
    EXPECT_EQ(scene.LabelsOver(scene.enemyModel), Texts{});
    EXPECT_FALSE(scene.Chasing());
}

TEST(HitReactionTest, AMissingPieceSkipsItsStepWithOneLogLineAndTheRestOfTheHitHappens)
{
    struct Case
    {
        const char* name;
        // Each case takes out one piece, so the log line and the skipped step can be tied to it.
        Leave leave;
        const char* logged;
        bool label;
        bool chase;
    };
    const Case cases[] = {
        {"no label pool", {.pool = true}, "no ShowingUpValuesPool in the scene", false, true},
        {"no following range", {.following = true}, "no FollowingRange", true, false},
        {"no hero", {.hero = true}, "no hero in the scene", true, false},
        {"a hero without a Target", {.heroTarget = true}, "the hero has no Target", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scene scene(c.leave);
        // Starts after the scene is built, so whatever building it logs is not part of the line
        // count below.
        engine::LogCapture log;
        scene.world->GetRandom().ScriptFloats({1.0f});
        scene.enemyMortal->ApplyDamage(8);
        // The same in all cases, 20 - (8 - 3) = 15: a missing piece must not stop the damage
        // itself.
        EXPECT_EQ(scene.enemyMortal->Health.Value(), 15);
        EXPECT_EQ(log.Count(c.logged), 1u);
        // An exact count also catches a second step that failed because of the first, or a warning
        // given twice.
        EXPECT_EQ(log.Lines().size(), 2u) << "the damage line and the one skipped step";
        EXPECT_EQ(scene.LabelsOver(scene.enemyModel), c.label ? Texts{"5"} : Texts{});
        // Chasing would read the null heroBody when there is no hero, so that case is answered
        // here as no chase.
        EXPECT_EQ(c.leave.hero ? false : scene.Chasing(), c.chase);
    }
}

TEST(HitReactionTest, AHitEnemyGoesForTheLiveHeroNotTheOneThatFellBeforeIt)
{
    Scene scene;
    // One roll for the blow that fells the first hero, one for the later hit on the enemy.
    scene.world->GetRandom().ScriptFloats({1.0f, 1.0f});
    // After armour 998 remains against 100 health, so the hero is surely dead.
    scene.heroMortal->ApplyDamage(1000); // the fallen hero stays in the scene, first in its order
    // A second stage on the running world puts the new hero after the fallen one, so taking the
    // first hero found would give the wrong target.
    combattest::Stage stage(*scene.world);
    engine::SceneObject& next = stage.Add("Next Hero", nullptr, {30, 0, 0});
    auto& nextMortal = next.AddComponent<game::MortalCharacter>();
    nextMortal.MaxHP = 100;
    next.AddComponent<game::PlayerController>().mortalCharacter =
        engine::Ref<game::MortalCharacter>(nextMortal);
    engine::SceneObject& nextBody = stage.Add("Body", &next);
    AddSphere(nextBody, 0.5f, false);
    auto& target = nextBody.AddComponent<game::Target>();
    target.TargetType = TargetType::Player;
    target.mortalCharacter = engine::Ref<game::MortalCharacter>(nextMortal);
    stage.Go();
    // The Scene constructor leaves this field unset. With it set, both controllers lead to the
    // health that tells the fallen hero from the live one.
    scene.hero->GetComponent<game::PlayerController>()->mortalCharacter =
        engine::Ref<game::MortalCharacter>(*scene.heroMortal);
    // Lets the new hero take part in one frame before the enemy is hit.
    scene.world->RunFrames(1);

    // Costs 2 of the enemy's 20 health after armour, so it lives and can give chase.
    scene.enemyMortal->ApplyDamage(5);
    // Both heroes stand far outside the following range of 3, so the target can come only from the
    // reaction to the hit.
    EXPECT_EQ(scene.following->Target(), nextBody.Handle());
}

} // namespace
