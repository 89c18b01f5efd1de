// The enemy spawner's cycle: one creature at a time, one wave further per death, the match clock's
// start and end times, a single cycle when it does not resurrect, and the spawn place drawn over
// points and areas together.
#include "../combat/CombatTestSupport.h"

#include "game/match/InGameTimer.h"
#include "game/spawning/SpawnArea.h"
#include "game/spawning/SpawnPlace.h"
#include "game/spawning/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/TemplateRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using game::InGameTimer;
using game::MortalCharacter;
using game::SpawnArea;
using game::Spawner;

// The scene files set the wave list; tests set it here.
class WaveSpawner final : public Spawner
{
  public:
    using Spawner::creatureTemplates;
};

class SpawnerTest : public ::testing::Test
{
  protected:
    // A creature model kept out of the world, as a template file's objects are.
    engine::TemplateRef<> Model(const std::string& name, bool mortal = true, int32_t health = 10)
    {
        models_.push_back(world->NewStagedObject(name));
        if (mortal)
        {
            models_.back()->AddComponent<MortalCharacter>().MaxHP = health;
        }
        return engine::TemplateRef<>(models_.back()->Handle());
    }

    WaveSpawner& AddSpawner(std::vector<engine::TemplateRef<>> waves, glm::vec3 at = glm::vec3(0.0f))
    {
        engine::SceneObject& object = world->CreateObject("Spawner");
        object.GetTransform().SetPosition(at);
        WaveSpawner& spawner = object.AddComponent<WaveSpawner>();
        spawner.creatureTemplates = std::move(waves);
        spawner.respawnTime = 2;
        spawner.spawnAnimation = 0.5f;
        Watch(spawner);
        return spawner;
    }

    void Watch(Spawner& spawner)
    {
        watches_.push_back(spawner.SpawnedCharacter.Subscribe(
            [this](const engine::Ref<engine::SceneObject>& made)
            {
                if (made)
                {
                    spawned.push_back(made->Name());
                    spawnedAt.push_back(world->Time().Now());
                }
            }));
    }

    // A new scene for the next case of a table.
    void Fresh()
    {
        watches_.clear();
        models_.clear();
        world = combattest::NewWorld();
        spawned.clear();
        spawnedAt.clear();
    }

    static void Kill(Spawner& spawner)
    {
        ASSERT_TRUE(spawner.creature);
        spawner.creature->GetComponent<MortalCharacter>()->Health.Set(0);
    }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::vector<std::string> spawned;
    std::vector<double> spawnedAt;

  private:
    std::vector<std::unique_ptr<engine::SceneObject>> models_;
    std::vector<engine::Subscription> watches_;
};

TEST_F(SpawnerTest, EachDeathBringsTheNextWaveAndTheLastWaveRepeats)
{
    WaveSpawner& spawner = AddSpawner({Model("A"), Model("B"), Model("C")}, glm::vec3(4, 0, -3));
    for (int death = 0; death < 5; ++death)
    {
        world->RunFor(death == 0 ? 0.6 : 2.6); // spawn effect, then respawn wait and spawn effect
        ASSERT_EQ(spawned.size(), static_cast<size_t>(death + 1));
        // One creature at a time, a child of the spawner, at its place (no points, no areas).
        engine::SceneObject* creature = spawner.creature.Get();
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->GetTransform().Parent(), &spawner.GetTransform());
        EXPECT_EQ(creature->GetTransform().Position(), glm::vec3(4, 0, -3));
        world->RunFor(3.0); // guarding: nothing new while it lives
        EXPECT_EQ(spawned.size(), static_cast<size_t>(death + 1));
        Kill(spawner);
    }
    EXPECT_EQ(spawned, (std::vector<std::string>{"A", "B", "C", "C", "C"}));
}

TEST_F(SpawnerTest, TheMatchClockHoldsTheFirstSpawnAndEndsTheSpawner)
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
        // The spawner comes first and starts before the clock: it reads the clock's 0 and waits.
        WaveSpawner& spawner = AddSpawner({Model("A")});
        InGameTimer& clock = world->CreateObject("Clock").AddComponent<InGameTimer>();
        spawner.inGameTimer = engine::Ref<InGameTimer>(clock);
        spawner.startTime = 5.0f;
        spawner.endTime = c.endTime;
        spawner.respawnTime = 3;

        world->RunFor(5.4);
        EXPECT_TRUE(spawned.empty());
        world->RunFor(1.2); // the clock reads 5-ish from here, then the spawn effect
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_GE(spawnedAt[0], 5.5);

        world->RunFor(70.0 - world->Time().Now());
        Kill(spawner);
        world->RunFor(20.0);
        EXPECT_EQ(spawned.size(), c.creaturesAfterADeathAtSecond70);
    }
}

TEST_F(SpawnerTest, ASpawnerThatDoesNotResurrectMakesOneCreature)
{
    WaveSpawner& spawner = AddSpawner({Model("A"), Model("B")});
    spawner.notResurrect = true;
    std::vector<double> placesAt;
    engine::Subscription places = spawner.StartSpawnCharacter.Subscribe(
        [&](const engine::Ref<engine::Transform>& place)
        {
            if (place)
            {
                placesAt.push_back(world->Time().Now());
            }
        });
    world->RunFor(2.0);
    Kill(spawner);
    world->RunFor(30.0);
    EXPECT_EQ(spawned, std::vector<std::string>{"A"});
    EXPECT_EQ(placesAt.size(), 1u);
}

// A creature that is gone within its first second is noticed when that second is over; one removed
// without dying frees the slot the same way instead of holding the spawner for good.
TEST_F(SpawnerTest, AnEarlyEndOfTheCreatureIsNoticedAfterTheFirstSecond)
{
    enum class End
    {
        Dies,
        IsRemovedAlive
    };
    for (End end : {End::Dies, End::IsRemovedAlive})
    {
        SCOPED_TRACE(static_cast<int>(end));
        Fresh();
        WaveSpawner& spawner = AddSpawner({Model("A")});
        spawner.respawnTime = 1;
        world->RunFor(0.6);
        ASSERT_EQ(spawned.size(), 1u);
        world->RunFor(0.2);
        if (end == End::Dies)
        {
            Kill(spawner);
        }
        else
        {
            world->Destroy(*spawner.creature);
        }
        world->RunFor(5.0);
        ASSERT_GE(spawned.size(), 2u);
        // 1 s guard, 1 s respawn, 0.5 s effect, give or take a frame per wait.
        EXPECT_NEAR(spawnedAt[1] - spawnedAt[0], 2.5, 0.1);
    }
}

TEST_F(SpawnerTest, CreaturesDeadAtBirthWithNoRespawnTimeStillTakeTheirTime)
{
    WaveSpawner& spawner = AddSpawner({Model("A", true, 0)});
    spawner.respawnTime = 0;
    spawner.spawnAnimation = 0.0f;
    world->RunFrames(1);
    world->RunFor(10.0);
    // Each cycle holds for its one-second guard at least, and the frame loop keeps going.
    EXPECT_GE(spawned.size(), 8u);
    EXPECT_LE(spawned.size(), 11u);
    EXPECT_FALSE(spawner.creature && !spawner.creature->GetComponent<MortalCharacter>()->IsDead.Value());
}

TEST_F(SpawnerTest, ListsItCannotSpawnFromAreReportedOnceAndSpawnNothing)
{
    struct Case
    {
        const char* name;
        bool emptyList;
        bool mortal;
        const char* line;
        size_t creatures;
    };
    const Case cases[] = {
        {"no templates", true, true, "no creature templates", 0},
        {"a wave without a template", false, true, "wave 1 has no creature template", 1},
        {"a creature that cannot die", false, false, "has no MortalCharacter", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::LogCapture log;
        std::vector<engine::TemplateRef<>> waves;
        if (!c.emptyList)
        {
            waves = {Model("A", c.mortal), engine::TemplateRef<>()};
        }
        WaveSpawner& spawner = AddSpawner(waves);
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
        if (!c.mortal)
        {
            EXPECT_TRUE(spawner.creature); // what was made stays
        }
    }
}

// The wait for the creature's death does not outlive the spawner: removing the spawner (with its
// creature) ends its routine instead of leaving it waiting for a death that cannot come.
TEST_F(SpawnerTest, ARemovedSpawnerLeavesNoWaitBehind)
{
    const size_t before = world->Routines().ActiveCount();
    WaveSpawner& spawner = AddSpawner({Model("A")});
    world->RunFor(2.0);
    ASSERT_TRUE(spawner.creature);
    EXPECT_GT(world->Routines().ActiveCount(), before);
    world->Destroy(spawner.Object());
    world->RunFrames(2);
    EXPECT_EQ(world->Routines().ActiveCount(), before);
}

class SpawnPlaceTest : public ::testing::Test
{
  protected:
    SpawnPlaceTest()
    {
        own = &world->CreateObject("Spawner").GetTransform();
        for (glm::vec3 at : {glm::vec3(10, 0, 0), glm::vec3(0, 0, 10)})
        {
            engine::SceneObject& point = world->CreateObject("Point");
            point.GetTransform().SetPosition(at);
            points.emplace_back(point.GetTransform());
        }
        engine::SceneObject& areaObject = world->CreateObject("Area");
        areaObject.GetTransform().SetPosition(glm::vec3(-20, 1, -20));
        area = &areaObject.AddComponent<SpawnArea>();
        area->size = glm::vec2(4.0f, 2.0f);
        areas.emplace_back(*area);
    }

    engine::Transform& Choose() { return game::SpawnPlace::Choose(world->GetRandom(), *own, points, areas); }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    engine::Transform* own = nullptr;
    SpawnArea* area = nullptr;
    std::vector<engine::Ref<engine::Transform>> points;
    std::vector<engine::Ref<SpawnArea>> areas;
};

TEST_F(SpawnPlaceTest, OneDrawOverPointsThenAreas)
{
    world->GetRandom().ScriptInts({0, 1, 2});
    EXPECT_EQ(&Choose(), points[0].Get());
    EXPECT_EQ(&Choose(), points[1].Get());
    engine::Transform& inArea = Choose();
    EXPECT_EQ(inArea.Object().Name(), "SpawnAreaPoint");
    EXPECT_EQ(inArea.Parent(), &area->GetTransform());

    // A draw outside the places (only a scripted one can be) reads no list past its end.
    world->GetRandom().ScriptInts({3, -1});
    EXPECT_EQ(&Choose(), own);
    EXPECT_EQ(&Choose(), own);

    // Neither points nor areas: the spawner's own place, without a draw.
    points.clear();
    areas.clear();
    world->GetRandom().ScriptInts({1});
    EXPECT_EQ(&Choose(), own);
    EXPECT_EQ(world->GetRandom().ScriptedIntsLeft(), 1u);
}

TEST_F(SpawnPlaceTest, EachPointAndEachAreaIsAsLikely)
{
    int counts[3] = {0, 0, 0};
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i)
    {
        engine::Transform& place = Choose();
        counts[&place == points[0].Get() ? 0 : &place == points[1].Get() ? 1 : 2]++;
    }
    for (int count : counts)
    {
        EXPECT_NEAR(count, kDraws / 3, 150);
    }
}

TEST_F(SpawnPlaceTest, AnAreaKeepsOnePointInsideItsRectangle)
{
    engine::Ref<engine::SceneObject> previous;
    for (int i = 0; i < 200; ++i)
    {
        engine::Transform& point = area->CreateRandomPoint();
        world->RunFrames(1);
        EXPECT_FALSE(previous); // the earlier point is gone
        const glm::vec3 local = point.LocalPosition();
        EXPECT_LE(std::abs(local.x), 2.0f);
        EXPECT_LE(std::abs(local.z), 1.0f);
        EXPECT_EQ(local.y, 0.0f);
        EXPECT_EQ(area->tmpPoint.Get(), &point.Object());
        previous = point.Object().Handle();
    }
    EXPECT_EQ(area->GetTransform().ChildCount(), 1u);
}

// A caller's new point replaces only its own earlier one; a caller that is gone leaves its point,
// and what may have been placed under it, on the area.
TEST_F(SpawnPlaceTest, EachCallerReplacesOnlyItsOwnPoint)
{
    auto& first = world->CreateObject("First").AddComponent<engine::ParticleEffect>();
    auto& second = world->CreateObject("Second").AddComponent<engine::ParticleEffect>();

    const engine::Ref<engine::SceneObject> firstEarlier = area->CreateRandomPoint(first).Object().Handle();
    const engine::Ref<engine::SceneObject> secondPoint = area->CreateRandomPoint(second).Object().Handle();
    const engine::Ref<engine::SceneObject> shared = area->CreateRandomPoint().Object().Handle();
    EXPECT_TRUE(firstEarlier && secondPoint && shared);
    EXPECT_EQ(area->tmpPoint, shared);

    const engine::Ref<engine::SceneObject> firstLater = area->CreateRandomPoint(first).Object().Handle();
    EXPECT_FALSE(firstEarlier);
    EXPECT_TRUE(firstLater && secondPoint && shared);
    EXPECT_EQ(area->tmpPoint, firstLater);

    world->Destroy(first.Object());
    for (int i = 0; i < 3; ++i)
    {
        area->CreateRandomPoint(second);
        area->CreateRandomPoint();
    }
    EXPECT_TRUE(firstLater) << "a gone caller's point stays";
    EXPECT_FALSE(secondPoint);
    EXPECT_FALSE(shared);
    world->RunFrames(1);
    EXPECT_EQ(area->GetTransform().ChildCount(), 3u);
}

TEST_F(SpawnPlaceTest, AGonePlaceFallsBackToTheSpawnersOwn)
{
    world->Destroy(points[0]->Object());
    world->Destroy(area->Object());
    world->GetRandom().ScriptInts({0, 2});
    EXPECT_EQ(&Choose(), own);
    EXPECT_EQ(&Choose(), own);
}

} // namespace
