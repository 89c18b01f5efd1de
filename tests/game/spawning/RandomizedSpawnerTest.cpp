// The randomised spawner: each wave's turn spawns with its chance and draws one of its creatures,
// the creature comes through the delayed creator (so not before the match has started), a dry
// turn costs its respawn wait and at least a frame, and what it cannot spawn from is reported once.
#include "../combat/CombatTestSupport.h"
#include "DelayedCreationSupport.h"

#include "game/match/InGameTimer.h"
#include "game/spawning/ObjectDelayedCreator.h"
#include "game/spawning/RandomizedSpawner.h"
#include "game/spawning/WaveConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using game::MortalCharacter;
using game::RandomizedSpawner;
using game::WaveConfig;

struct Scene
{
    int32_t startDelay = 0;
    bool clock = true;
    bool creator = true;
};

class RandomizedSpawnerTest : public ::testing::Test
{
  protected:
    // The match, its clock and the delayed creator (serving a request the frame after it is made).
    void Build(Scene scene = {})
    {
        spawningtest::AddMatch(*world, scene.startDelay);
        if (scene.creator)
        {
            world->CreateObject("Creator").AddComponent<game::ObjectDelayedCreator>().delay = 0.0f;
        }
        if (scene.clock)
        {
            clock = &world->CreateObject("Clock").AddComponent<game::InGameTimer>();
        }
    }

    RandomizedSpawner& AddSpawner(std::vector<WaveConfig> waves)
    {
        engine::SceneObject& object = world->CreateObject("Spawner");
        object.GetTransform().SetPosition(glm::vec3(-4, 0, 7));
        engine::SceneObject& effectObject = world->CreateObject("Effect", &object.GetTransform());
        // Long enough to be playing still when a test looks; tests stop it to see the next start.
        effect = &combattest::AddEffect(effectObject, 100.0f);
        RandomizedSpawner& spawner = object.AddComponent<RandomizedSpawner>();
        spawner.waves = std::move(waves);
        spawner.respawnTime = 2;
        spawner.spawnAnimation = 0.5f;
        spawner.spawnParticles = engine::Ref<engine::ParticleEffect>(*effect);
        spawner.particlesOffset = glm::vec3(0, 1, 0);
        watches_.push_back(spawner.SpawnedCharacter.Subscribe(
            [this](const engine::Ref<engine::SceneObject>& made)
            {
                if (made)
                {
                    spawned.push_back(made->Name());
                    spawnedAt.push_back(world->Time().Now());
                }
            }));
        return spawner;
    }

    WaveConfig Wave(std::vector<std::string> names, float probability)
    {
        WaveConfig wave;
        for (const std::string& name : names)
        {
            wave.Creatures.push_back(models->Add(name));
        }
        wave.Probability = probability;
        return wave;
    }

    // A new scene for the next case of a table.
    void Fresh()
    {
        watches_.clear();
        models.reset();
        world = combattest::NewWorld();
        models = std::make_unique<spawningtest::Models>(*world);
        clock = nullptr;
        spawned.clear();
        spawnedAt.clear();
    }

    static void Kill(RandomizedSpawner& spawner)
    {
        ASSERT_TRUE(spawner.creature);
        spawner.creature->GetComponent<MortalCharacter>()->Health.Set(0);
    }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::unique_ptr<spawningtest::Models> models = std::make_unique<spawningtest::Models>(*world);
    game::InGameTimer* clock = nullptr;
    engine::ParticleEffect* effect = nullptr;
    std::vector<std::string> spawned;
    std::vector<double> spawnedAt;

  private:
    std::vector<engine::Subscription> watches_;
};

// A spawns; after its death and the respawn wait, B's turn brings nothing (no spawn effect either)
// and costs one more respawn wait; then C spawns, and C's turn repeats from then on.
TEST_F(RandomizedSpawnerTest, WavesOfChanceOneZeroOneBringACThenC)
{
    Build();
    RandomizedSpawner& spawner = AddSpawner({Wave({"A"}, 1.0f), Wave({"B"}, 0.0f), Wave({"C"}, 1.0f)});
    world->GetRandom().ScriptFloats({0.999f, 0.0f, 0.5f, 0.0f});

    world->RunFor(1.0);
    ASSERT_EQ(spawned, std::vector<std::string>{"A"});
    ASSERT_TRUE(spawner.creature);
    EXPECT_EQ(spawner.creature->GetTransform().Parent(), &spawner.GetTransform());
    EXPECT_EQ(spawner.creature->GetTransform().Position(), glm::vec3(-4, 0, 7));
    world->RunFor(2.0); // guarding: nothing new while it lives
    EXPECT_EQ(spawned.size(), 1u);
    effect->Stop();
    const double killedAt = world->Time().Now();
    Kill(spawner);

    world->RunFor(3.9); // the respawn wait, B's dry turn and its respawn wait
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(effect->IsPlaying());
    world->RunFor(0.9);
    ASSERT_EQ(spawned, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_NEAR(spawnedAt[1] - killedAt, 2.0 + 2.0 + 0.5, 0.1);

    Kill(spawner); // within its first second: noticed once that second is over
    world->RunFor(4.0);
    EXPECT_EQ(spawned, (std::vector<std::string>{"A", "C", "C"}));
    EXPECT_NEAR(spawnedAt[2] - spawnedAt[1], 1.0 + 2.0 + 0.5, 0.1);
    EXPECT_EQ(world->GetRandom().ScriptedFloatsLeft(), 0u);
}

TEST_F(RandomizedSpawnerTest, ATurnSpawnsOnlyOnADrawBelowTheWavesChance)
{
    struct Case
    {
        float probability;
        float draw;
        bool spawns;
    };
    const Case cases[] = {
        {1.0f, 1.0f, false}, {1.0f, 0.999f, true}, {0.0f, 0.0f, false},
        {0.5f, 0.5f, false}, {0.5f, 0.499f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "chance " << c.probability << ", draw " << c.draw);
        Fresh();
        Build();
        AddSpawner({Wave({"A"}, c.probability)});
        world->GetRandom().ScriptFloats({c.draw});
        world->RunFor(1.0);
        EXPECT_EQ(spawned.size(), c.spawns ? 1u : 0u);
        EXPECT_EQ(effect->IsPlaying(), c.spawns);
    }
}

// Before the match has started the spawn effect plays at the chosen place, but the creature waits
// for the delayed creator, which serves nothing until then.
TEST_F(RandomizedSpawnerTest, TheCreatureWaitsForTheMatchToStart)
{
    Build({.startDelay = 3});
    engine::SceneObject& point = world->CreateObject("Point");
    point.GetTransform().SetPosition(glm::vec3(5, 0, 5));
    RandomizedSpawner& spawner = AddSpawner({Wave({"A"}, 1.0f)});
    spawner.spawnPoints = {engine::Ref<engine::Transform>(point.GetTransform())};

    world->RunFor(1.0);
    EXPECT_EQ(spawner.StartSpawnCharacter.Value().Get(), &point.GetTransform());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(5, 1, 5));
    world->RunFor(1.9);
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(spawner.creature);

    world->RunFor(0.3);
    ASSERT_EQ(spawned, std::vector<std::string>{"A"});
    EXPECT_GE(spawnedAt[0], 3.0);
    EXPECT_EQ(spawner.creature->GetTransform().Position(), glm::vec3(5, 0, 5));
    EXPECT_EQ(spawner.creature->GetTransform().Parent(), &spawner.GetTransform());
}

TEST_F(RandomizedSpawnerTest, EachCreatureOfAWaveIsAsLikely)
{
    Build();
    RandomizedSpawner& spawner = AddSpawner({Wave({"A", "B"}, 1.0f)});
    spawner.respawnTime = 0;
    spawner.spawnAnimation = 0.0f;
    // Each creature dies as it comes; the turn still holds for its one-second guard.
    engine::Subscription killer = spawner.SpawnedCharacter.Subscribe(
        [](const engine::Ref<engine::SceneObject>& made)
        {
            if (made)
            {
                made->GetComponent<MortalCharacter>()->Health.Set(0);
            }
        });
    world->RunFor(250.0);
    ASSERT_GE(spawned.size(), 200u);
    const auto as = static_cast<double>(std::count(spawned.begin(), spawned.end(), "A"));
    EXPECT_NEAR(as / static_cast<double>(spawned.size()), 0.5, 0.1);
}

// A wave that does not spawn, with no respawn time, still ends its turn with a wait of a frame:
// the spawner draws once a frame instead of spinning inside one.
TEST_F(RandomizedSpawnerTest, ADryTurnWithNoRespawnTimeTakesAFrame)
{
    Build();
    RandomizedSpawner& spawner = AddSpawner({Wave({"A"}, 0.0f)});
    spawner.respawnTime = 0;
    world->GetRandom().ScriptFloats(std::vector<float>(100, 0.5f));
    world->RunFrames(1);
    const size_t left = world->GetRandom().ScriptedFloatsLeft();
    world->RunFrames(20);
    const size_t drawn = left - world->GetRandom().ScriptedFloatsLeft();
    EXPECT_GE(drawn, 19u);
    EXPECT_LE(drawn, 21u);
    EXPECT_TRUE(spawned.empty());
}

TEST_F(RandomizedSpawnerTest, WhatItCannotSpawnFromIsReportedOnceAndSpawnsNothing)
{
    enum class Waves
    {
        None,
        SecondWithoutCreatures,
        SecondWithAMissingTemplate,
        OneThatCannotDie,
        Good
    };
    struct Case
    {
        const char* name;
        Waves waves;
        Scene scene;
        const char* line;
        size_t creatures;
    };
    const Case cases[] = {
        {"no waves", Waves::None, {}, "Spawner: no waves; the spawner spawns nothing", 0},
        {"a wave without creatures",
         Waves::SecondWithoutCreatures,
         {},
         "Spawner: wave 1 has no creatures",
         1},
        {"a missing creature template",
         Waves::SecondWithAMissingTemplate,
         {},
         "Spawner: wave 1 has a missing creature template",
         1},
        {"a creature that cannot die", Waves::OneThatCannotDie, {}, "has no MortalCharacter on its root", 1},
        {"no clock", Waves::Good, {.clock = false}, "Spawner: no InGameTimer in the scene", 0},
        {"no delayed creator",
         Waves::Good,
         {.creator = false},
         "Spawner: no ObjectDelayedCreator in the scene",
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::LogCapture log;
        Build(c.scene);
        std::vector<WaveConfig> waves;
        switch (c.waves)
        {
        case Waves::None:
            break;
        case Waves::SecondWithoutCreatures:
            waves = {Wave({"A"}, 1.0f), Wave({}, 1.0f)};
            break;
        case Waves::SecondWithAMissingTemplate:
            waves = {Wave({"A"}, 1.0f), WaveConfig{{engine::TemplateRef<>()}, 1.0f}};
            break;
        case Waves::OneThatCannotDie:
            waves = {WaveConfig{{models->Add("Statue", false)}, 1.0f}};
            break;
        case Waves::Good:
            waves = {Wave({"A"}, 1.0f)};
            break;
        }
        RandomizedSpawner& spawner = AddSpawner(std::move(waves));
        spawner.respawnTime = 0;
        for (int round = 0; round < 5; ++round)
        {
            world->RunFor(2.0);
            if (spawner.creature && spawner.creature->GetComponent<MortalCharacter>())
            {
                Kill(spawner);
            }
        }
        EXPECT_EQ(log.Count(c.line), 1u);
        EXPECT_EQ(spawned.size(), c.creatures);
        if (c.waves == Waves::OneThatCannotDie)
        {
            EXPECT_TRUE(spawner.creature); // what was made stays
        }
    }
}

// A creature gone before the spawner could look (here: at once) frees the slot as a death does.
TEST_F(RandomizedSpawnerTest, ACreatureGoneBeforeTheSpawnerLookedFreesTheSlot)
{
    Build();
    WaveConfig gone;
    gone.Creatures = {models->AddGoneAtOnce("Gone")};
    gone.Probability = 1.0f;
    AddSpawner({gone, Wave({"B"}, 1.0f)});
    world->RunFor(4.0);
    EXPECT_EQ(spawned, std::vector<std::string>{"B"});
}

// Every wait of the spawner ends with it, the wait for the delayed creator and the wait for its
// creature's death included; a request left with the creator is dropped, as its parent is gone.
TEST_F(RandomizedSpawnerTest, ARemovedSpawnerLeavesNoWaitBehind)
{
    struct Case
    {
        const char* name;
        int32_t startDelay;
        bool hasCreature;
    };
    for (const Case c : {Case{"waiting for the creator", 5, false}, Case{"guarding its creature", 0, true}})
    {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::LogCapture log;
        Build({.startDelay = c.startDelay});
        world->RunFrames(1);
        const size_t before = world->Routines().ActiveCount();
        RandomizedSpawner& spawner = AddSpawner({Wave({"A"}, 1.0f)});
        world->RunFor(3.0);
        EXPECT_GT(world->Routines().ActiveCount(), before);
        EXPECT_EQ(static_cast<bool>(spawner.creature), c.hasCreature);
        world->Destroy(spawner.Object());
        world->RunFrames(2);
        EXPECT_EQ(world->Routines().ActiveCount(), before);
        world->RunFor(5.0);
        EXPECT_TRUE(world->FindAll<MortalCharacter>().empty());
        EXPECT_EQ(log.Count("the request for A is dropped"), c.hasCreature ? 0u : 1u);
    }
}

TEST_F(RandomizedSpawnerTest, TheMatchClockHoldsTheFirstTurnAndEndsTheSpawner)
{
    struct Case
    {
        float endTime;
        size_t creaturesAfterADeathAtSecond70;
    };
    for (const Case c : {Case{60.0f, 1}, Case{0.0f, 2}})
    {
        SCOPED_TRACE(c.endTime);
        Fresh();
        Build();
        RandomizedSpawner& spawner = AddSpawner({Wave({"A"}, 1.0f)});
        spawner.startTime = 5.0f;
        spawner.endTime = c.endTime;
        spawner.respawnTime = 3;

        world->RunFor(4.9);
        EXPECT_FALSE(effect->IsPlaying());
        world->RunFor(1.7); // the clock reads 5-ish from here, then the spawn effect
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_GE(spawnedAt[0], 5.5);

        world->RunFor(70.0 - world->Time().Now());
        Kill(spawner);
        world->RunFor(20.0);
        EXPECT_EQ(spawned.size(), c.creaturesAfterADeathAtSecond70);
    }
}

} // namespace
