/*
 * Checks where a drop effect appears, how long it lives and what ends it. The fixture builds a
 * burst with a trail outside the world, StagePool gives it to a pool as its template, and the
 * tests run the world's clock to chosen moments while Bursts tells which copies are left. Each
 * test calls the stage's Go before it asks for an effect. The trail's 0.9 s, not the burst's 0.4
 * s, sets the waits.
 */
#include "../combat/CombatTestSupport.h"

#include "game/match/EffectsPool.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

class EffectsPoolTest : public ::testing::Test
{
  protected:
    // The effect template is kept out of the world, as a template file's objects are: a burst of
    // 0.4 s raised 0.5 above its place, with a trail of 0.9 s below it.
    EffectsPoolTest() : effectTemplate(world->NewStagedObject("DropBurst"))
    {
        effectTemplate->GetTransform().SetLocalPosition({0, 0.5f, 0});
        AddEffect(*effectTemplate, 0.4f);
        trailTemplate = world->NewStagedObject("Trail");
        trailTemplate->GetTransform().SetParent(&effectTemplate->GetTransform(), false);
        AddEffect(*trailTemplate, 0.9f);
    }

    EffectsPool& StagePool(Stage& stage)
    {
        auto& pool = stage.Add("Effects").AddComponent<EffectsPool>();
        pool.dropEffect = engine::TemplateRef<engine::ParticleEffect>(effectTemplate->Handle());
        return pool;
    }

    // Picks by name because the trail below each burst is given an effect too, so counting every
    // ParticleEffect would count a drop twice.
    std::vector<engine::ParticleEffect*> Bursts() const
    {
        std::vector<engine::ParticleEffect*> bursts;
        for (engine::ParticleEffect* effect : world->FindAll<engine::ParticleEffect>())
        {
            if (effect->Object().Name() == "DropBurst")
            {
                bursts.push_back(effect);
            }
        }
        return bursts;
    }

    // The order matters: the world needs the folder's path and makes the templates, so on teardown
    // the templates go first, then the world, then the folder.
    testsupport::TempDir assets;
    std::unique_ptr<engine::World> world = NewWorld(assets);
    std::unique_ptr<engine::SceneObject> effectTemplate;
    std::unique_ptr<engine::SceneObject> trailTemplate;

  private:
    static std::unique_ptr<engine::World> NewWorld(const testsupport::TempDir& dir)
    {
        auto made = std::make_unique<engine::World>(engine::WorldSettings{.assetDir = dir.Path()});
        InstallGame(*made);
        return made;
    }
};

// The effect plays at the drop point at the top level, so the enemy removed right after its drop
// does not take it along; it goes once its longest run is over.
TEST_F(EffectsPoolTest, PlaysAtTheDropPointAtTopLevelAndOutlivesTheEnemy)
{
    Stage stage(*world);
    EffectsPool& pool = StagePool(stage);
    Dummy enemy = AddDummy(stage, "Enemy", {4, 0, 4}, 10);
    stage.Go();
    world->RunFrames(1);

    engine::Ref<engine::ParticleEffect> shown = pool.ShowDropEffect(enemy.root->GetTransform());
    world->Destroy(*enemy.root);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetTransform().Parent(), nullptr);
    const glm::vec3 at = shown->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    // The enemy's height of 0 plus the template's own 0.5.
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FLOAT_EQ(at.z, 4.0f);
    EXPECT_TRUE(shown->IsPlaying());

    world->RunFor(0.85);
    ASSERT_TRUE(shown) << "the enemy's removal leaves the effect";
    EXPECT_EQ(Bursts().size(), 1u);
    world->RunFor(0.1);
    EXPECT_FALSE(shown) << "removed after its longest run, the trail's";
    EXPECT_TRUE(Bursts().empty());
}

// The effects start at 0 s and 0.5 s. At 0.95 s the first is past its 0.9 s while the second, at x
// = -1, is only 0.45 s old; at 1.45 s that one is over too.
TEST_F(EffectsPoolTest, SeveralDropsEachGetTheirOwnEffect)
{
    Stage stage(*world);
    EffectsPool& pool = StagePool(stage);
    stage.Go();
    world->RunFrames(1);

    pool.ShowDropEffect(glm::vec3(1, 0, 0));
    world->RunFor(0.5);
    pool.ShowDropEffect(glm::vec3(-1, 0, 0));
    EXPECT_EQ(Bursts().size(), 2u);
    world->RunFor(0.45);
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_FLOAT_EQ(Bursts()[0]->GetTransform().Position().x, -1.0f);
    world->RunFor(0.5);
    EXPECT_TRUE(Bursts().empty());
}

TEST_F(EffectsPoolTest, EffectEndsWithItsScene)
{
    assets.Write("scenes/build.json", R"({"scenes": ["Field", "Lobby"]})");
    assets.Write("scenes/Field.json", R"({"objects": []})");
    assets.Write("scenes/Lobby.json", R"({"objects": []})");
    ASSERT_TRUE(world->LoadScene("Field"));
    Stage stage(*world);
    EffectsPool& pool = StagePool(stage);
    stage.Go();
    world->RunFrames(1);
    pool.ShowDropEffect(glm::vec3(2, 0, 2));
    world->RunFor(0.2);

    ASSERT_TRUE(world->LoadScene("Lobby"));
    // The burst had 0.7 s left, so a removal still waiting from the old scene would come due
    // within this run.
    world->RunFor(1.5);
    EXPECT_TRUE(Bursts().empty());
    EXPECT_EQ(world->LiveObjectCount(), 0u);
}

TEST_F(EffectsPoolTest, PoolWithoutTemplateSaysSoAndShowsNothing)
{
    Stage stage(*world);
    auto& pool = stage.Add("Effects").AddComponent<EffectsPool>();
    stage.Go();
    engine::LogCapture log;

    EXPECT_FALSE(pool.ShowDropEffect(glm::vec3(0.0f)));
    EXPECT_EQ(log.Count("Effects: EffectsPool has no dropEffect"), 1u);
    // The pool's own object is the one counted; the staged templates are not live.
    EXPECT_EQ(world->LiveObjectCount(), 1u);
}

} // namespace
