// Scattered map objects: one drawn chance of anything at all, one place drawn over points and
// areas, one template drawn, placed under that place at the template's own local position; and
// what lands on an area stays there whoever asks the area for points afterwards.
#include "../combat/CombatTestSupport.h"

#include "game/spawning/ObjectSpawner.h"
#include "game/spawning/SpawnArea.h"
#include "game/spawning/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

// The scene files set the wave list; tests set it here.
class WaveSpawner final : public Spawner
{
  public:
    using Spawner::creatureTemplates;
};

class ObjectSpawnerTest : public ::testing::Test
{
  protected:
    ObjectSpawnerTest() { Fresh(); }

    // A new world for the next case of a table: a badge and a potion template (raised 0.8 and 0.5
    // above their place), two spawn points and an area of 4 by 2.
    void Fresh()
    {
        templates_.clear();
        world = NewWorld();
        for (auto [name, height] : {std::pair{"Badge", 0.8f}, std::pair{"Potion", 0.5f}})
        {
            templates_.push_back(world->NewStagedObject(name));
            templates_.back()->GetTransform().SetLocalPosition({0, height, 0});
            templates_.back()->AddComponent<engine::MeshRenderer>();
        }
        Stage stage(*world);
        pointA = &stage.Add("Point A", nullptr, {10, 0, 0});
        pointB = &stage.Add("Point B", nullptr, {0, 0, 10});
        engine::SceneObject& areaObject = stage.Add("Area", nullptr, {-20, 1, -20});
        area = &areaObject.AddComponent<SpawnArea>();
        area->size = glm::vec2(4.0f, 2.0f);
        stage.Go();
    }

    engine::TemplateRef<> Model(size_t i) const { return engine::TemplateRef<>(templates_[i]->Handle()); }

    ObjectSpawner& AddSpawner(Stage& stage, float probability, bool points = true, bool areas = true)
    {
        auto& spawner = stage.Add("Scatter", nullptr, {3, 0, 3}).AddComponent<ObjectSpawner>();
        spawner.templates = {Model(0), Model(1)};
        spawner.probability = probability;
        if (points)
        {
            spawner.SpawnPoints = {engine::Ref<engine::Transform>(pointA->GetTransform()),
                                   engine::Ref<engine::Transform>(pointB->GetTransform())};
        }
        if (areas)
        {
            spawner.SpawnAreas = {engine::Ref<SpawnArea>(*area)};
        }
        return spawner;
    }

    // Everything placed from the two templates.
    std::vector<engine::SceneObject*> Placed() const
    {
        std::vector<engine::SceneObject*> placed;
        for (engine::MeshRenderer* renderer : world->FindAll<engine::MeshRenderer>())
        {
            placed.push_back(&renderer->Object());
        }
        return placed;
    }

    std::unique_ptr<engine::World> world;
    engine::SceneObject* pointA = nullptr;
    engine::SceneObject* pointB = nullptr;
    SpawnArea* area = nullptr;

  private:
    std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

// A draw equal to the chance places, so chance 0 places only on a draw of exactly 0.
TEST_F(ObjectSpawnerTest, PlacesOnlyWhenTheDrawIsAtMostTheChance)
{
    struct Case
    {
        float probability;
        float draw;
        bool places;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},   {0.0f, 1e-6f, false}, {0.5f, 0.5f, true},
        {0.5f, 0.51f, false}, {1.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "chance " << c.probability << ", draw " << c.draw);
        Fresh();
        Stage stage(*world);
        AddSpawner(stage, c.probability);
        world->GetRandom().ScriptFloats({c.draw});
        stage.Go();
        world->RunFrames(1);

        EXPECT_EQ(Placed().size(), c.places ? 1u : 0u);
        world->RunFrames(30);
        EXPECT_EQ(Placed().size(), c.places ? 1u : 0u) << "once, when it starts";
    }
}

TEST_F(ObjectSpawnerTest, TheDrawnTemplateGoesUnderTheDrawnPlaceAtItsOwnLocalPosition)
{
    struct Case
    {
        bool points;
        bool areas;
        int place; // the scripted place draw
        int pick;  // the scripted template draw
        const char* parent;
        const char* placed;
    };
    const Case cases[] = {
        {true, true, 0, 1, "Point A", "Potion"},        {true, true, 1, 0, "Point B", "Badge"},
        {true, true, 2, 1, "SpawnAreaPoint", "Potion"}, {false, true, 0, 0, "SpawnAreaPoint", "Badge"},
        {false, false, 0, 1, "Scatter", "Potion"}, // neither: the spawner's own place, without a place draw
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.parent << " " << c.placed);
        Fresh();
        Stage stage(*world);
        AddSpawner(stage, 1.0f, c.points, c.areas);
        world->GetRandom().ScriptFloats({0.5f});
        if (c.points || c.areas)
        {
            world->GetRandom().ScriptInts({c.place});
        }
        world->GetRandom().ScriptInts({c.pick});
        stage.Go();
        world->RunFrames(1);

        EXPECT_EQ(world->GetRandom().ScriptedIntsLeft(), 0u);
        const std::vector<engine::SceneObject*> placed = Placed();
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->Name(), c.placed);
        const engine::Transform* parent = placed[0]->GetTransform().Parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->Object().Name(), c.parent);
        if (std::string(c.parent) == "SpawnAreaPoint")
        {
            EXPECT_EQ(parent->Parent(), &area->GetTransform());
        }
        const float height = std::string(c.placed) == "Badge" ? 0.8f : 0.5f;
        EXPECT_EQ(placed[0]->GetTransform().LocalPosition(), glm::vec3(0, height, 0));
        EXPECT_EQ(placed[0]->GetTransform().Position(), parent->Position() + glm::vec3(0, height, 0));
    }
}

// Two enemy spawners and an object spawner on one area: each spawner's point lives until that
// spawner asks again, each creature appears at its own spawner's point, and the badge placed on
// the area stays where it was through every later spawn.
TEST_F(ObjectSpawnerTest, WhatLandsOnAnAreaStaysWhileSpawnersSharingItTakeTheirOwnPoints)
{
    std::vector<std::unique_ptr<engine::SceneObject>> creatureModels;
    creatureModels.push_back(world->NewStagedObject("Creature"));
    creatureModels.back()->AddComponent<MortalCharacter>().MaxHP = 10;
    const engine::TemplateRef<> creature(creatureModels.back()->Handle());

    Stage stage(*world);
    ObjectSpawner& scatter = AddSpawner(stage, 1.0f, false, true);
    scatter.templates = {Model(0)};
    std::vector<WaveSpawner*> spawners;
    for (const char* name : {"Camp A", "Camp B"})
    {
        auto& spawner = stage.Add(name).AddComponent<WaveSpawner>();
        spawner.creatureTemplates = {creature};
        spawner.spawnAnimation = 0.5f;
        spawner.respawnTime = 0;
        spawner.SpawnAreas = {engine::Ref<SpawnArea>(*area)};
        spawners.push_back(&spawner);
    }
    stage.Go();
    world->RunFrames(1);
    ASSERT_EQ(Placed().size(), 1u);
    const engine::Ref<engine::SceneObject> badge = Placed()[0]->Handle();
    const glm::vec3 badgeAt = badge->GetTransform().Position();

    for (int cycle = 0; cycle < 4; ++cycle)
    {
        SCOPED_TRACE(cycle);
        // Both spawn effects are showing: each spawner's place is still there.
        std::vector<engine::Ref<engine::Transform>> places;
        for (WaveSpawner* spawner : spawners)
        {
            places.push_back(spawner->StartSpawnCharacter.Value());
            ASSERT_TRUE(places.back()) << spawner->Object().Name() << " lost its point to the other";
        }
        EXPECT_NE(places[0].Get(), places[1].Get());
        world->RunFor(0.6);
        for (size_t i = 0; i < spawners.size(); ++i)
        {
            ASSERT_TRUE(spawners[i]->creature);
            ASSERT_TRUE(places[i]);
            EXPECT_EQ(spawners[i]->creature->GetTransform().Position(), places[i]->Position());
        }
        ASSERT_TRUE(badge) << "the badge went with a replaced point";
        EXPECT_EQ(badge->GetTransform().Position(), badgeAt);

        for (WaveSpawner* spawner : spawners)
        {
            spawner->creature->GetComponent<MortalCharacter>()->Health.Set(0);
        }
        // Past the one-second guard (no respawn wait): both are showing their next spawn effect.
        world->RunFor(0.95);
    }
}

TEST_F(ObjectSpawnerTest, WithoutTemplatesItSaysSoAndPlacesNothing)
{
    Stage stage(*world);
    AddSpawner(stage, 1.0f).templates.clear();
    engine::LogCapture log;
    stage.Go();
    world->RunFrames(2);

    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(log.Count("Scatter: ObjectSpawner has no templates; it places nothing"), 1u)
        << ::testing::PrintToString(log.Lines());
}

} // namespace
