// What a defeated character leaves behind: one entry of its drop table, chosen by one draw over
// the entries open at that match second, and maybe a key worth a drawn number of keys, both half a
// second after the death, whatever has become of the character by then.
#include "../combat/CombatTestSupport.h"

#include "game/growth/Experience.h"
#include "game/growth/ExperienceSpawner.h"
#include "game/match/EffectsPool.h"
#include "game/match/GameKey.h"
#include "game/match/InGameTimer.h"
#include "game/spawning/KeySpawner.h"
#include "game/spawning/OnDeathSpawner.h"
#include "game/spawning/TemplateSpawnProbability.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

class DeathDropTest : public ::testing::Test
{
  protected:
    DeathDropTest() { Fresh(); }

    // A new world for the next case of a table, with the templates kept out of it as a template
    // file's objects are: three drops, a key, an orb and a drop effect raised 1 above its place.
    void Fresh()
    {
        templates_.clear();
        world = std::make_unique<engine::World>(engine::WorldSettings{.assetDir = assets.Path()});
        InstallGame(*world);
        for (const char* name : {"Potion", "Badge", "Bomb"})
        {
            Template(name).AddComponent<engine::MeshRenderer>();
        }
        engine::SceneObject& key = Template("Key");
        key.GetTransform().SetLocalPosition({0, 0.6f, 0});
        key.AddComponent<engine::MeshRenderer>();
        AddSphere(key, 0.6f, true);
        key.AddComponent<GameKey>().KeysCount = 1;
        engine::SceneObject& orb = Template("Orb");
        orb.AddComponent<engine::MeshRenderer>();
        AddSphere(orb, 0.3f, true);
        orb.AddComponent<Experience>();
        engine::SceneObject& effect = Template("DropBurst");
        effect.GetTransform().SetLocalPosition({0, 1.0f, 0});
        AddEffect(effect, 0.6f);
    }

    engine::TemplateRef<> Model(const std::string& name) const
    {
        for (const auto& made : templates_)
        {
            if (made->Name() == name)
            {
                return engine::TemplateRef<>(made->Handle());
            }
        }
        ADD_FAILURE() << "no template " << name;
        return {};
    }

    // The clock, the effects pool (each unless left out) and an enemy at `at`.
    Dummy StageEnemy(Stage& stage, glm::vec3 at, bool clock = true, bool pool = true)
    {
        if (clock)
        {
            stage.Add("Clock").AddComponent<InGameTimer>();
        }
        if (pool)
        {
            stage.Add("Effects").AddComponent<EffectsPool>().dropEffect =
                engine::TemplateRef<engine::ParticleEffect>(Model("DropBurst").RootRef());
        }
        return AddDummy(stage, "Enemy", at, 10, TargetType::Enemy, 0.2f);
    }

    // A table that changes over the match: 0.2 up to second 60, 0.3 throughout, 0.5 from second 120.
    OnDeathSpawner& AddTable(Dummy& enemy)
    {
        return AddTable(
            enemy,
            {{Model("Potion"), 0.2f, 0, 60}, {Model("Badge"), 0.3f, 0, 0}, {Model("Bomb"), 0.5f, 120, 0}});
    }

    OnDeathSpawner& AddTable(Dummy& enemy, std::vector<TemplateSpawnProbability> table)
    {
        auto& spawner = enemy.root->AddComponent<OnDeathSpawner>();
        spawner.mortalCharacter = engine::Ref<MortalCharacter>(*enemy.mortal);
        spawner.templates = std::move(table);
        return spawner;
    }

    KeySpawner& AddKeys(Dummy& enemy, int32_t minKeys, int32_t maxKeys, float chance)
    {
        auto& spawner = enemy.root->AddComponent<KeySpawner>();
        spawner.mortalCharacter = engine::Ref<MortalCharacter>(*enemy.mortal);
        spawner.keyTemplate = engine::TemplateRef<GameKey>(Model("Key").RootRef());
        spawner.minKeysCount = minKeys;
        spawner.maxKeysCount = maxKeys;
        spawner.dropChance = chance;
        return spawner;
    }

    // Killed without a hit, so no dodge draw comes before the droppers' own.
    static void Kill(const Dummy& enemy) { enemy.mortal->Health.Set(0); }

    void SetMatchSecond(float second) const { world->FindFirst<InGameTimer>()->InGameTime.Set(second); }

    // The copies of a template lying in the scene.
    std::vector<engine::SceneObject*> Copies(const std::string& name) const
    {
        // Every template has a renderer but the effect, which is a particle effect.
        std::vector<engine::SceneObject*> found;
        for (engine::MeshRenderer* renderer : world->FindAll<engine::MeshRenderer>())
        {
            if (renderer->Object().Name() == name)
            {
                found.push_back(&renderer->Object());
            }
        }
        for (engine::ParticleEffect* effect : world->FindAll<engine::ParticleEffect>())
        {
            if (effect->Object().Name() == name)
            {
                found.push_back(&effect->Object());
            }
        }
        return found;
    }

    // The names of the table's drops in the scene.
    std::vector<std::string> Drops() const
    {
        std::vector<std::string> names;
        for (const char* name : {"Potion", "Badge", "Bomb"})
        {
            for (size_t i = 0; i < Copies(name).size(); ++i)
            {
                names.emplace_back(name);
            }
        }
        return names;
    }

    testsupport::TempDir assets;
    std::unique_ptr<engine::World> world;

  private:
    engine::SceneObject& Template(const std::string& name)
    {
        templates_.push_back(world->NewStagedObject(name));
        return *templates_.back();
    }

    std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

void ExpectAt(const engine::SceneObject& object, glm::vec3 expected)
{
    const glm::vec3 at = object.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, expected.x) << object.Name();
    EXPECT_FLOAT_EQ(at.y, expected.y) << object.Name();
    EXPECT_FLOAT_EQ(at.z, expected.z) << object.Name();
    EXPECT_EQ(object.GetTransform().Parent(), nullptr) << object.Name() << " is dropped at the top level";
}

// Only the entries open at the match second share the draw, in table order; a draw equal to a
// running sum belongs to the next entry.
TEST_F(DeathDropTest, TheDrawPicksAmongTheEntriesOpenAtTheMatchSecond)
{
    struct Case
    {
        float second;
        float draw;
        const char* drops; // nullptr: nothing
    };
    const Case cases[] = {
        {30, 0.1f, "Potion"}, {30, 0.2f, "Badge"},   {30, 0.35f, "Badge"},
        {30, 0.6f, nullptr},  {60, 0.1f, "Potion"},                       // the end second still counts
        {61, 0.1f, "Badge"},  {119, 0.6f, nullptr},  {120, 0.6f, "Bomb"}, // the start second counts
        {150, 0.1f, "Badge"}, {150, 0.29f, "Badge"}, {150, 0.3f, "Bomb"},
        {150, 0.79f, "Bomb"}, {150, 0.8f, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "second " << c.second << ", draw " << c.draw);
        Fresh();
        Stage stage(*world);
        Dummy enemy = StageEnemy(stage, {2, 0, -3});
        AddTable(enemy);
        stage.Go();
        world->RunFrames(1);
        SetMatchSecond(c.second);

        Kill(enemy);
        world->RunFor(0.4);
        world->GetRandom().ScriptFloats({c.draw});
        world->RunFor(0.2);

        EXPECT_EQ(world->GetRandom().ScriptedFloatsLeft(), 0u) << "the table draws once, after the wait";
        const std::vector<std::string> drops = Drops();
        if (c.drops)
        {
            ASSERT_EQ(drops.size(), 1u);
            EXPECT_EQ(drops[0], c.drops);
            ExpectAt(*Copies(c.drops)[0], {2, 1.5f, -3});
        }
        else
        {
            EXPECT_TRUE(drops.empty()) << drops[0];
        }
    }
}

// The enemy goes at once, yet its drop, its orb and its key all come half a second later where it
// fell, and the drop effect plays there at the top level rather than under the enemy.
TEST_F(DeathDropTest, AnEnemyRemovedAtItsDeathStillLeavesDropOrbAndKeyHalfASecondLater)
{
    Stage stage(*world);
    Dummy enemy = StageEnemy(stage, {4, 0, 4});
    AddTable(enemy, {{Model("Potion"), 1.0f, 0, 0}});
    AddKeys(enemy, 2, 2, 1.0f);
    auto& orbs = enemy.root->AddComponent<ExperienceSpawner>();
    orbs.mortalCharacter = engine::Ref<MortalCharacter>(*enemy.mortal);
    orbs.experienceTemplate = engine::TemplateRef<Experience>(Model("Orb").RootRef());
    orbs.ExperienceCount = 3;
    stage.Go();
    world->RunFrames(1);

    Kill(enemy);
    const double death = world->Time().Now();
    world->Destroy(*enemy.root);
    world->RunFor(0.45);
    EXPECT_TRUE(Drops().empty() && Copies("Orb").empty() && Copies("Key").empty()) << "too early";
    world->RunFor(death + 0.55 - world->Time().Now());

    ASSERT_EQ(Copies("Potion").size(), 1u);
    ExpectAt(*Copies("Potion")[0], {4, 1.5f, 4});
    ASSERT_EQ(Copies("Orb").size(), 1u);
    ExpectAt(*Copies("Orb")[0], {4, 1.5f, 4});
    ASSERT_EQ(Copies("Key").size(), 1u);
    ExpectAt(*Copies("Key")[0], {3, 1.5f, 4});
    EXPECT_EQ(Copies("Key")[0]->GetComponent<GameKey>()->KeysCount, 2);
    ASSERT_EQ(Copies("DropBurst").size(), 1u);
    ExpectAt(*Copies("DropBurst")[0], {4, 1.0f, 4});
    EXPECT_TRUE(Copies("DropBurst")[0]->GetComponent<engine::ParticleEffect>()->IsPlaying());
}

TEST_F(DeathDropTest, WithoutClockNothingDropsAndWithoutEffectsPoolTheDropStays)
{
    struct Case
    {
        bool clock;
        bool pool;
        bool drops;
        const char* logged;
    };
    const Case cases[] = {
        {false, true, false, "Enemy: no InGameTimer in the scene; OnDeathSpawner drops nothing"},
        {true, false, true, "Enemy: no EffectsPool in the scene; the drop comes without its effect"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        Fresh();
        Stage stage(*world);
        Dummy enemy = StageEnemy(stage, {0, 0, 0}, c.clock, c.pool);
        AddTable(enemy, {{Model("Potion"), 1.0f, 0, 0}});
        stage.Go();
        world->RunFrames(1);
        engine::LogCapture log;

        Kill(enemy);
        world->RunFor(1.0);

        EXPECT_EQ(log.Count(c.logged), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Copies("Potion").size(), c.drops ? 1u : 0u);
        EXPECT_TRUE(Copies("DropBurst").empty());
    }
}

// A draw equal to the chance drops, so chance 1 always drops and chance 0 only on a draw of 0.
TEST_F(DeathDropTest, TheKeyDropsWhenTheDrawIsAtMostTheChance)
{
    struct Case
    {
        float chance;
        float draw;
        bool drops;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},   {1.0f, 0.0f, true}, {0.0f, 0.0f, true},
        {0.0f, 1e-6f, false}, {0.4f, 0.4f, true}, {0.4f, 0.41f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << ", draw " << c.draw);
        Fresh();
        Stage stage(*world);
        Dummy enemy = StageEnemy(stage, {0, 0, 0});
        AddKeys(enemy, 1, 1, c.chance);
        stage.Go();
        world->RunFrames(1);

        world->GetRandom().ScriptFloats({c.draw});
        Kill(enemy);
        EXPECT_EQ(world->GetRandom().ScriptedFloatsLeft(), 0u) << "the chance is drawn at the death";
        world->RunFor(1.0);

        EXPECT_EQ(Copies("Key").size(), c.drops ? 1u : 0u);
    }
}

TEST_F(DeathDropTest, AKeyIsWorthFromTheLeastToTheMostKeysBothIncluded)
{
    Stage stage(*world);
    std::vector<Dummy> enemies;
    for (int i = 0; i < 60; ++i)
    {
        enemies.push_back(StageEnemy(stage, {static_cast<float>(i), 0, 0}, i == 0, i == 0));
        AddKeys(enemies.back(), 1, 3, 1.0f);
    }
    stage.Go();
    world->RunFrames(1);

    for (const Dummy& enemy : enemies)
    {
        Kill(enemy);
    }
    world->RunFor(1.0);

    std::set<int32_t> worth;
    for (const engine::SceneObject* key : Copies("Key"))
    {
        worth.insert(key->GetComponent<GameKey>()->KeysCount);
    }
    EXPECT_EQ(Copies("Key").size(), enemies.size());
    EXPECT_EQ(worth, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(DeathDropTest, DropsDueAfterTheSceneHasEndedNeverFall)
{
    assets.Write("scenes/build.json", R"({"scenes": ["Field", "Lobby"]})");
    assets.Write("scenes/Field.json", R"({"objects": []})");
    assets.Write("scenes/Lobby.json",
                 R"({"objects": [{"name": "Clock", "components": [{"type": "InGameTimer"}]}]})");
    ASSERT_TRUE(world->LoadScene("Field"));
    Stage stage(*world);
    Dummy enemy = StageEnemy(stage, {0, 0, 0});
    AddTable(enemy, {{Model("Potion"), 1.0f, 0, 0}});
    AddKeys(enemy, 1, 1, 1.0f);
    stage.Go();
    world->RunFrames(1);

    Kill(enemy);
    world->RunFor(0.2);
    ASSERT_TRUE(world->LoadScene("Lobby"));
    world->RunFor(1.0);

    EXPECT_TRUE(Copies("Potion").empty());
    EXPECT_TRUE(Copies("Key").empty());
}

} // namespace
