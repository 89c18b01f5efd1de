// Keys: the hero's key range adds a key's count to the match once, logs it, and the key vanishes at
// once and leaves the scene when its effect is over.
#include "../combat/CombatTestSupport.h"

#include "game/match/GameKey.h"
#include "game/match/KeyGainerRange.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using combattest::AddEffect;
using combattest::AddSphere;
using combattest::Stage;

const glm::vec3 kFar(40.0f, 0.0f, 0.0f);

// A match that only holds its counters, a hero at the origin carrying two key ranges (as a hero
// whose template was given a second one would), and keys placed far away.
struct KeyScene
{
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
    game::StarBadgeGameMechanic* match = nullptr;
    Stage stage{*world};

    KeyScene()
    {
        game::InstallGame(*world);
        engine::SceneObject& matchObject = stage.Add("Match");
        match = &matchObject.AddComponent<game::StarBadgeGameMechanic>();
        match->SetEnabled(false); // no match routine: only the counters are used
        engine::SceneObject& hero = stage.Add("Hero");
        for (const char* name : {"Keys A", "Keys B"})
        {
            engine::SceneObject& range = stage.Add(name, &hero);
            AddSphere(range, 1.0f, true);
            range.AddComponent<game::KeyGainerRange>();
        }
    }

    game::GameKey& Key(const std::string& name, int keys, float effectSeconds, int colliders = 1)
    {
        engine::SceneObject& object = stage.Add(name, nullptr, kFar);
        object.AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < colliders; ++i)
        {
            AddSphere(object, 0.3f, true);
        }
        auto& key = object.AddComponent<game::GameKey>();
        key.KeysCount = keys;
        if (effectSeconds > 0.0f)
        {
            engine::SceneObject& effect = stage.Add(name + " Effect", &object);
            key.particles = engine::Ref<engine::ParticleEffect>(AddEffect(effect, effectSeconds));
        }
        return key;
    }

    void Start()
    {
        stage.Go();
        world->RunFrames(2);
    }
};

TEST(GameKeyTest, AKeyTouchedByTwoRangesAndTwoCollidersInOneStepCountsOnce)
{
    KeyScene scene;
    game::GameKey& key = scene.Key("Key", 3, 0.3f, 2);
    scene.Start();
    engine::Ref<engine::SceneObject> object = key.Object().Handle();
    auto* renderer = key.Object().GetComponent<engine::MeshRenderer>();

    engine::LogCapture log;
    key.Object().GetTransform().SetPosition(glm::vec3(0.0f));
    scene.world->RunFrames(1); // both ranges and both colliders meet in this one step

    EXPECT_EQ(scene.match->CollectedKeys.Value(), 3);
    EXPECT_EQ(log.Count("Received "), 1u);
    EXPECT_TRUE(log.Contains("Received 3 keys. Now player has 3 keys"));
    ASSERT_TRUE(object);
    EXPECT_TRUE(key.IsCollected());
    EXPECT_FALSE(renderer->Enabled());
    for (auto* collider : key.Object().GetComponents<engine::Collider>())
    {
        EXPECT_FALSE(collider->Enabled());
    }

    scene.world->RunFor(0.2);
    EXPECT_TRUE(object) << "the key stays, hidden, while its effect plays";
    scene.world->RunFor(0.2);
    EXPECT_FALSE(object);
    EXPECT_EQ(scene.match->CollectedKeys.Value(), 3);
}

TEST(GameKeyTest, KeysAddUpAndAKeyWithoutEffectLeavesAtOnce)
{
    KeyScene scene;
    game::GameKey& first = scene.Key("First", 2, 0.0f);
    game::GameKey& second = scene.Key("Second", 5, 0.0f);
    engine::SceneObject& stone = scene.stage.Add("Stone", nullptr, kFar);
    AddSphere(stone, 0.3f, true); // no key on it: ignored
    scene.Start();
    engine::Ref<engine::SceneObject> firstObject = first.Object().Handle();

    engine::LogCapture log;
    stone.GetTransform().SetPosition(glm::vec3(0.0f));
    first.Object().GetTransform().SetPosition(glm::vec3(0.0f));
    scene.world->RunFrames(1);
    EXPECT_FALSE(firstObject);
    second.Object().GetTransform().SetPosition(glm::vec3(0.0f));
    scene.world->RunFrames(1);

    EXPECT_EQ(scene.match->CollectedKeys.Value(), 7);
    EXPECT_EQ(log.Lines().size(), 2u) << (log.Lines().empty() ? "" : log.Lines().back());
    EXPECT_TRUE(log.Contains("Received 2 keys. Now player has 2 keys"));
    EXPECT_TRUE(log.Contains("Received 5 keys. Now player has 7 keys"));
}

} // namespace
