// Randomised waves written in a scene file, as designers write them: the waves and the spawner's
// fields are read by name, the creature comes once the match has started, and a misspelt wave key
// is an error naming the file and the place in it.
#include "../combat/CombatTestSupport.h"

#include "game/spawning/ObjectDelayedCreator.h"
#include "game/spawning/RandomizedSpawner.h"
#include "game/spawning/SpawnArea.h"

#include "engine/scene/AssetStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds the scene both tests load, with the caller's text pasted in as the second element of the
// spawner's wave list. The comma before it is already written, so the argument must be one
// complete JSON object; an empty string would leave a trailing comma. The order of the objects
// matters too, because the error test expects Waves at index 4.
std::string Scene(const std::string& secondWave)
{
    return R"({"objects": [
  {"name": "Clock", "components": [{"type": "InGameTimer"}]},
  {"name": "Creator", "components": [{"type": "ObjectDelayedCreator", "delay": 0.25}]},
  {"name": "Area", "position": [30, 0, 30], "components": [{"type": "SpawnArea", "size": [6, 4]}]},
  {"name": "Point", "position": [-30, 0, 30]},
  {"name": "Waves", "position": [30, 0, -30], "components": [
     {"type": "RandomizedSpawner", "respawnTime": 1, "spawnAnimation": 0.5,
      "waves": [{"Creatures": [{"template": "SparringDummy"}], "Probability": 1}, )" +
           secondWave + R"(],
      "spawnParticles": {"object": "Waves/Effect"}, "particlesOffset": [0, 1, 0],
      "startTime": 1, "endTime": 90, "spawnPoints": [{"object": "Point"}], "spawnAreas": [{"object": "Area"}]}],
   "children": [{"name": "Effect", "components": [{"type": "ParticleEffect", "playOnStart": false}]}]},
  {"name": "Match", "components": [
     {"type": "StarBadgeGameMechanic", "minimumBadgeCountToWin": 1, "maxBadgeCount": 3, "maxTime": 60,
      "startDelay": 3, "tutorialSteps": []}]}
]})";
}

TEST(WaveFileTest, WavesFromAFileSpawnOnceTheMatchHasStarted)
{
    testsupport::TempDir dir;
    // The second wave has no creatures, yet the file must still load: an empty list is valid as
    // far as reading goes.
    dir.Write("Waves.json", Scene(R"({"Creatures": [], "Probability": 0.25})"));
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    const engine::LoadResult loaded = world->Assets().BuildFile(dir.Path() / "Waves.json", staged);
    ASSERT_TRUE(loaded) << loaded.error;
    // The built objects sit in the staged list until they are adopted, so this has to come before
    // the lookups by path below.
    world->AdoptStaged(staged, nullptr, nullptr);

    EXPECT_EQ(world->FindByPath("Creator")->GetComponent<game::ObjectDelayedCreator>()->delay, 0.25f);
    auto* spawner = world->FindByPath("Waves")->GetComponent<game::RandomizedSpawner>();
    ASSERT_EQ(spawner->waves.size(), 2u);
    ASSERT_EQ(spawner->waves[0].Creatures.size(), 1u);
    EXPECT_EQ(spawner->waves[0].Creatures[0].Root()->Name(), "SparringDummy");
    EXPECT_EQ(spawner->waves[0].Probability, 1.0f);
    EXPECT_TRUE(spawner->waves[1].Creatures.empty());
    EXPECT_EQ(spawner->waves[1].Probability, 0.25f);
    EXPECT_EQ(spawner->respawnTime, 1);
    EXPECT_EQ(spawner->spawnAnimation, 0.5f);
    EXPECT_EQ(spawner->startTime, 1.0f);
    EXPECT_EQ(spawner->endTime, 90.0f);
    EXPECT_EQ(spawner->particlesOffset, glm::vec3(0, 1, 0));
    EXPECT_EQ(spawner->spawnPoints.size(), 1u);
    ASSERT_EQ(spawner->spawnAreas.size(), 1u);
    EXPECT_EQ(spawner->spawnAreas[0]->Size(), glm::vec2(6, 4));
    // The reference names the spawner's own child, which the file lists after the component that
    // refers to it.
    ASSERT_TRUE(spawner->spawnParticles);

    // At 2.9 s the clock is past startTime 1 plus the 0.5 s effect, but still short of the match's
    // startDelay of 3, so the place is chosen and no creature exists.
    world->RunFor(2.9);
    EXPECT_TRUE(spawner->StartSpawnCharacter.Value()); // the spawn effect has started
    EXPECT_FALSE(spawner->creature);
    // This runs to 3.3 s, which leaves room for the creator's 0.25 s delay after the match starts
    // at 3.
    world->RunFor(0.4);
    ASSERT_TRUE(spawner->creature);
    EXPECT_EQ(spawner->creature->GetTransform().Parent(), &spawner->GetTransform());
    const glm::vec3 at = spawner->creature->GetTransform().Position();
    const bool onPoint = at == glm::vec3(-30, 0, 30);
    // No draw is scripted, so either place is accepted. The area's size of 6 by 4 around (30, 30)
    // gives half extents of 3 and 2, so x is 27 to 33 and z is 28 to 32. The spawner's own place
    // at z -30 fits neither check, so falling back to it would fail the test.
    const bool inArea = std::abs(at.x - 30) <= 3 && std::abs(at.z - 30) <= 2;
    EXPECT_TRUE(onPoint || inArea) << at.x << ", " << at.z;
}

TEST(WaveFileTest, AMisspeltWaveKeyNamesTheFileAndThePath)
{
    testsupport::TempDir dir;
    // Only the case of the first letter in the key differs from the text that loads in the test
    // above, so the failure can be put down to that key.
    dir.Write("Waves.json", Scene(R"({"Creatures": [], "probability": 0.25})"));
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    const engine::LoadResult loaded = world->Assets().BuildFile(dir.Path() / "Waves.json", staged);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("Waves.json"), std::string::npos) << loaded.error;
    // Indexes count from zero: Waves is the fifth object, the spawner its first component, and the
    // pasted text the second wave.
    EXPECT_NE(loaded.error.find("/objects/4/components/0/waves/1/probability"), std::string::npos)
        << loaded.error;
    EXPECT_NE(loaded.error.find("did you mean \"Probability\""), std::string::npos) << loaded.error;
}

} // namespace
