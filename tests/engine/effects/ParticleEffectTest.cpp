/*
 * Checks the playing state and clock of particle effects, not what is drawn. Tests start effects
 * by hand, step the world and ask whether they still play; time is the world's scaled time. Play
 * and Stop reach down through child objects, while an effect that runs out ends alone. The last
 * test loads a scene from a temporary file and checks the settings read from it, along with those
 * of mesh and line renderers.
 */
#include "engine/effects/ParticleEffect.h"
#include "engine/SimulationTypes.h"
#include "engine/scene/World.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

class ParticleEffectTest : public ::testing::Test
{
  protected:
    void SetUp() override { RegisterSimulationTypes(); }

    ParticleEffect& MakeEffect(const std::string& name, float duration, bool looping,
                               Transform* parent = nullptr)
    {
        ParticleEffect& effect = world.CreateObject(name, parent).AddComponent<ParticleEffect>();
        effect.duration = duration;
        effect.looping = looping;
        // Set before the effect sees its first frame, so nothing plays until a test calls Play.
        effect.playOnStart = false;
        return effect;
    }

    World world;
};

TEST_F(ParticleEffectTest, AnEffectThatDoesNotLoopStopsOnceItsDurationHasPassed)
{
    for (const float duration : {0.5f, 1.0f, 2.5f})
    {
        SCOPED_TRACE(testing::Message() << duration << " s");
        ParticleEffect& effect = MakeEffect("Burst", duration, false);
        world.RunFrames(1);
        EXPECT_FALSE(effect.IsPlaying()) << "playOnStart is off";
        effect.Play();
        const double started = world.Time().Now();
        // The small tolerance absorbs rounding in the summed frame times; without it the loop
        // could run once more after the effect has ended and fail its first check.
        while (world.Time().Now() - started < duration - 1e-6)
        {
            EXPECT_TRUE(effect.IsPlaying()) << "at " << world.Time().Now() - started;
            EXPECT_NEAR(effect.ElapsedTime(), world.Time().Now() - started, 1e-5);
            world.Step();
        }
        // One further frame lets the effect notice that its time is up.
        world.Step();
        EXPECT_FALSE(effect.IsPlaying());
        // Stopping resets the elapsed time, while the configured duration stays.
        EXPECT_EQ(effect.ElapsedTime(), 0.0f);
        EXPECT_EQ(effect.Duration(), duration);
        world.Destroy(effect.Object());
    }
}

TEST_F(ParticleEffectTest, DurationsRunInGameTime)
{
    ParticleEffect& effect = MakeEffect("Burst", 1.0f, false);
    effect.Play();
    world.SetTimeScale(0.5);
    // The argument counts unscaled seconds: 1.5 * 0.5 = 0.75, short of the duration of 1. The
    // later 0.6 adds 0.3 and brings the total to 1.05, just past it.
    world.RunFor(1.5); // 0.75 s of game time
    EXPECT_TRUE(effect.IsPlaying());
    world.RunFor(0.6);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, LoopingEffectsPlayUntilStoppedAndPlayRestarts)
{
    ParticleEffect& effect = MakeEffect("Aura", 0.5f, true);
    effect.Play();
    world.RunFor(3.0);
    EXPECT_TRUE(effect.IsPlaying());
    // Six times the duration has passed, so a wrapped clock would read at most 0.5 here.
    EXPECT_GT(effect.ElapsedTime(), 2.9f) << "the renderer wraps a looping effect's time itself";
    effect.Play();
    EXPECT_EQ(effect.ElapsedTime(), 0.0f);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, ChildEffectsPlayAndStopWithTheirParent)
{
    ParticleEffect& parent = MakeEffect("Death", 0.5f, false);
    ParticleEffect& child = MakeEffect("Smoke", 2.0f, false, &parent.GetTransform());
    // Loops with the shortest duration of the three, so after one second it is still playing only
    // because it loops.
    ParticleEffect& grandchild = MakeEffect("Sparks", 0.25f, true, &child.GetTransform());
    child.Object().SetActive(false);
    // Has no parent among the others, so it shows that Play stays inside its own tree.
    ParticleEffect& bystander = MakeEffect("Elsewhere", 1.0f, false);

    parent.Play();
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_TRUE(child.IsPlaying()) << "inactive children are played too";
    EXPECT_TRUE(grandchild.IsPlaying());
    EXPECT_FALSE(bystander.IsPlaying());

    // Long enough for the parent's 0.5 s to run out but not the child's 2 s.
    world.RunFor(1.0);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_TRUE(child.IsPlaying()) << "a parent ending by itself leaves its children on their own durations";
    EXPECT_TRUE(grandchild.IsPlaying());

    // The parent has already ended by itself, yet Stop must still reach the children.
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_FALSE(grandchild.IsPlaying());

    child.Play();
    EXPECT_FALSE(parent.IsPlaying()) << "playing a child does not reach up";
    EXPECT_TRUE(grandchild.IsPlaying());
}

TEST_F(ParticleEffectTest, EffectsFromFilesKeepTheirSettingsAndPlayOnStart)
{
    testsupport::TempDir dir;
    dir.Write("scenes/Fx.json", R"({"objects": [
      {"name": "Trap", "components": [
        {"type": "MeshRenderer", "shape": "Star", "color": [1, 0, 0, 1]},
        {"type": "LineRenderer", "points": [[0, 0, 1], [1, 0, 0], [0, 0, -1]], "loop": true, "width": 0.05}],
       "children": [
        {"name": "Idle", "components": [{"type": "ParticleEffect", "duration": 3, "looping": true,
          "color": [0, 1, 0, 0.5], "size": 0.4, "count": 30, "spread": 2.5}]},
        {"name": "Hidden", "components": [{"type": "MeshRenderer", "enabled": false}]},
        {"name": "Burst", "components": [{"type": "ParticleEffect", "playOnStart": false}]}]}]})");
    World fileWorld(WorldSettings{.assetDir = dir.Path()});
    ASSERT_TRUE(fileWorld.LoadScene("Fx"));
    // Playing on start needs a frame to take effect; before it Idle would not be running yet.
    fileWorld.RunFrames(1);

    auto* idle = fileWorld.FindByPath("Trap/Idle")->GetComponent<ParticleEffect>();
    // Idle leaves playOnStart out of its JSON, so this also checks that the default is on.
    EXPECT_TRUE(idle->IsPlaying());
    EXPECT_TRUE(idle->looping);
    EXPECT_EQ(idle->Duration(), 3.0f);
    EXPECT_EQ(idle->color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(idle->size, 0.4f);
    EXPECT_EQ(idle->count, 30);
    EXPECT_EQ(idle->spread, 2.5f);
    EXPECT_FALSE(fileWorld.FindByPath("Trap/Burst")->GetComponent<ParticleEffect>()->IsPlaying());

    auto* body = fileWorld.FindByPath("Trap")->GetComponent<MeshRenderer>();
    EXPECT_EQ(body->shape, MeshShape::Star);
    EXPECT_TRUE(body->Visible());
    // The component is still found on its object; being disabled only makes it report itself as
    // not visible.
    EXPECT_FALSE(fileWorld.FindByPath("Trap/Hidden")->GetComponent<MeshRenderer>()->Visible());
    auto* ring = fileWorld.FindByPath("Trap")->GetComponent<LineRenderer>();
    EXPECT_EQ(ring->points.size(), 3u);
    EXPECT_TRUE(ring->loop);
    EXPECT_EQ(ring->width, 0.05f);
}

} // namespace
