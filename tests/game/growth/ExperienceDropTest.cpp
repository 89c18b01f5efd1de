/*
 * Follows dropped experience from an enemy's death, through the spawner's delayed drop, to the
 * orb's removal after pick-up. The drop fixture owns the asset folder, the world and the orb
 * template; its tests kill an enemy with ApplyDamage, advance the world's time and count the orbs
 * found. The pick-up tests place an orb directly and start ReceiveExperience by hand, so they need
 * neither an enemy nor a collecting hero. World time has to be advanced explicitly, since neither
 * the drop nor the end of an effect happens without it.
 */
#include "../combat/CombatTestSupport.h"

#include "game/growth/Experience.h"
#include "game/growth/ExperienceSpawner.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

class ExperienceDropTest : public ::testing::Test
{
  protected:
    // The orb template is kept out of the world, as a template file's objects are.
    ExperienceDropTest() : orbTemplate(world->NewStagedObject("Orb"))
    {
        game::InstallGame(*world);
        orbTemplate->AddComponent<engine::MeshRenderer>().shape = engine::MeshShape::Sphere;
        AddSphere(*orbTemplate, 0.3f, true);
        orbTemplate->AddComponent<Experience>();
    }

    // The spawner only refers to the template, which the fixture keeps alive. The caller has to
    // call stage.Go() once the enemy is fully set up.
    Dummy StageEnemy(Stage& stage, glm::vec3 at, int32_t experience)
    {
        Dummy enemy = AddDummy(stage, "Enemy", at, 10, TargetType::Enemy, 0.2f);
        auto& spawner = enemy.root->AddComponent<ExperienceSpawner>();
        spawner.mortalCharacter = engine::Ref<MortalCharacter>(*enemy.mortal);
        spawner.experienceTemplate = engine::TemplateRef<Experience>(orbTemplate->Handle());
        spawner.ExperienceCount = experience;
        return enemy;
    }

    // Does not find the template, because that is kept out of the world. An empty result therefore
    // means that nothing was dropped.
    std::vector<Experience*> Orbs() const { return world->FindAll<Experience>(); }

    // The order of these three members matters. The world needs the folder's path, and the
    // constructor makes the template through the world, so each must exist before the next.
    // Destruction runs the other way: template, world, folder.
    testsupport::TempDir assets;
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::WorldSettings{.assetDir = assets.Path()});
    std::unique_ptr<engine::SceneObject> orbTemplate;
};

// What becomes of the enemy between its death and the drop. The spawner sits on the enemy, so the
// first two cases show that a pending drop survives the removal of the object that asked for it.
enum class Removal
{
    ByItsDeathSequence,
    DestroyedAtOnce,
    StaysAsACorpse,
};

// Half a second after the death, 1.5 above where the enemy stood, carrying its count, whatever has
// become of the enemy meanwhile.
TEST_F(ExperienceDropTest, OrbFallsHalfASecondLaterAboveTheDeathPosition)
{
    for (Removal removal : {Removal::ByItsDeathSequence, Removal::DestroyedAtOnce, Removal::StaysAsACorpse})
    {
        SCOPED_TRACE(static_cast<int>(removal));
        // All passes share one world, so the orb of the previous pass has to go before exactly one
        // can be expected again.
        for (Experience* orb : Orbs())
        {
            world->Destroy(orb->Object());
        }
        Stage stage(*world);
        Dummy enemy = StageEnemy(stage, {10, 0, 5}, 4);
        enemy.mortal->dontDestroyOnDeath = removal == Removal::StaysAsACorpse;
        stage.Go();
        world->RunFrames(1);
        // A handle can be asked whether its object is alive after removal, when the plain pointer
        // in enemy.root no longer may be used.
        engine::Ref<engine::SceneObject> enemyObject = enemy.root->Handle();

        enemy.mortal->ApplyDamage(100);
        const double death = world->Time().Now();
        if (removal == Removal::DestroyedAtOnce)
        {
            world->Destroy(*enemy.root);
        }
        world->RunFor(0.45);
        EXPECT_TRUE(Orbs().empty()) << "too early";
        if (removal == Removal::ByItsDeathSequence)
        {
            EXPECT_FALSE(enemyObject.IsAlive()) << "the enemy was removed during the wait";
        }
        // Measured from the death rather than as a fixed 0.1, so that any overshoot of the first
        // wait does not add up. The drop is thus pinned between 0.45 and 0.55 seconds.
        world->RunFor(death + 0.55 - world->Time().Now());

        const std::vector<Experience*> orbs = Orbs();
        // Stops the test here if the count is wrong, since the lines below index the first orb.
        ASSERT_EQ(orbs.size(), 1u);
        const glm::vec3 at = orbs[0]->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.x, 10.0f);
        EXPECT_FLOAT_EQ(at.y, 1.5f);
        EXPECT_FLOAT_EQ(at.z, 5.0f);
        EXPECT_EQ(orbs[0]->ExperienceCount, 4);
        EXPECT_EQ(orbs[0]->GetTransform().Parent(), nullptr) << "dropped at the top level";
    }
}

TEST_F(ExperienceDropTest, CharacterBroughtBackAndKilledAgainDropsNoSecondOrb)
{
    Stage stage(*world);
    Dummy enemy = StageEnemy(stage, {0, 0, 0}, 4);
    // Keeps the object after death, so that the same character and spawner can die twice.
    enemy.mortal->dontDestroyOnDeath = true;
    stage.Go();
    world->RunFrames(1);

    enemy.mortal->ApplyDamage(100);
    // Longer than the half-second delay, so the first orb is already out before the second death.
    // The later wait of 1.0 would leave time for another one.
    world->RunFor(0.6);
    enemy.mortal->Health.Set(10);
    enemy.mortal->ApplyDamage(100);
    world->RunFor(1.0);

    EXPECT_EQ(Orbs().size(), 1u);
}

TEST_F(ExperienceDropTest, DropEndsWithItsScene)
{
    // The scene list and both scenes must be on disk before the first LoadScene, which reads them
    // from the folder the world was created with.
    assets.Write("scenes/build.json", R"({"scenes": ["Field", "Lobby"]})");
    assets.Write("scenes/Field.json", R"({"objects": []})");
    assets.Write("scenes/Lobby.json", R"({"objects": []})");
    ASSERT_TRUE(world->LoadScene("Field"));
    Stage stage(*world);
    Dummy enemy = StageEnemy(stage, {0, 0, 0}, 4);
    stage.Go();
    world->RunFrames(1);

    enemy.mortal->ApplyDamage(100);
    // Well inside the half-second delay, so the drop is still pending when the scene changes. The
    // second afterwards is long enough for it to have fallen.
    world->RunFor(0.2);
    ASSERT_TRUE(world->LoadScene("Lobby"));
    world->RunFor(1.0);

    EXPECT_TRUE(Orbs().empty()) << "no orb falls into the next scene";
}

class OrbPickUpTest : public ExperienceDropTest
{
  protected:
    // A duration of 0 means no effect object at all, leaving the orb's particles reference unset.
    // The returned reference is valid only until the orb is removed from the world.
    Experience& DropOrb(float effectDuration)
    {
        Stage stage(*world);
        engine::SceneObject& object = stage.Add("Orb");
        object.AddComponent<engine::MeshRenderer>();
        object.AddComponent<engine::SphereCollider>().isTrigger = true;
        auto& orb = object.AddComponent<Experience>();
        if (effectDuration > 0)
        {
            auto& sparkle = stage.Add("Sparkle", &object).AddComponent<engine::ParticleEffect>();
            sparkle.playOnStart = false;
            sparkle.duration = effectDuration;
            orb.particles = engine::Ref<engine::ParticleEffect>(sparkle);
        }
        stage.Go();
        world->RunFrames(1);
        return orb;
    }
};

TEST_F(OrbPickUpTest, OrbWithoutEffectGoesInTheFrameOfItsPickUp)
{
    Experience& orb = DropOrb(0.0f);
    orb.StartRoutine(orb.ReceiveExperience());
    // No frame has run, so the routine must get as far as the removal within StartRoutine. The
    // object is only marked as destroyed at this point and can still be asked.
    EXPECT_TRUE(orb.Object().IsDestroyed());
}

TEST_F(OrbPickUpTest, OrbWithEffectHidesAtOnceAndGoesWhenTheEffectEnds)
{
    Experience& orb = DropOrb(0.5f);
    // The orb, its renderer and its collider all go with the object, so after the effect has ended
    // only this handle may be used.
    engine::Ref<engine::SceneObject> object = orb.Object().Handle();
    auto* renderer = orb.Object().GetComponent<engine::MeshRenderer>();
    auto* collider = orb.Object().GetComponent<engine::SphereCollider>();

    orb.StartRoutine(orb.ReceiveExperience());
    // Hiding and disabling happen before the routine's first wait, as no frame runs in between.
    // The object itself has to stay, because the effect is its child and would go with it.
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FALSE(collider->Enabled()) << "a collider left on would be picked up a second time";
    EXPECT_TRUE(orb.IsCollected());

    // 0.4 seconds is short of the effect's 0.5, and the further 0.2 takes the total past it.
    world->RunFor(0.4);
    EXPECT_TRUE(object.IsAlive());
    world->RunFor(0.2);
    EXPECT_FALSE(object.IsAlive());
}

TEST_F(OrbPickUpTest, OrbWithoutColliderStopsWithAnErrorAndIsNotCollectedTwice)
{
    Stage stage(*world);
    engine::SceneObject& object = stage.Add("Broken");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    auto& orb = object.AddComponent<Experience>();
    stage.Go();
    world->RunFrames(1);
    engine::LogCapture log;

    orb.StartRoutine(orb.ReceiveExperience());
    world->RunFrames(2);

    EXPECT_TRUE(log.Contains("Experience on \"Broken\": the orb has no collider"))
        << ::testing::PrintToString(log.Lines());
    // The orb is hidden and marked as collected although the routine stops at the missing
    // collider. It never reaches the removal, so the object stays in the world, invisible but not
    // open to a second pick-up.
    EXPECT_FALSE(renderer.Enabled());
    EXPECT_TRUE(orb.IsCollected());
    EXPECT_FALSE(object.IsDestroyed());
}

} // namespace
