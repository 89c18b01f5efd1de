// Drop tables, key drops and scattered objects written in a scene file, as designers write them:
// every field is read by name (a table entry's "template" too), a drop from the file falls, and a
// misspelt entry key is an error naming the file and the place in it.
#include "../combat/CombatTestSupport.h"

#include "game/match/GameKey.h"
#include "game/match/InGameTimer.h"
#include "game/spawning/KeySpawner.h"
#include "game/spawning/ObjectSpawner.h"
#include "game/spawning/OnDeathSpawner.h"
#include "game/spawning/SpawnArea.h"

#include "engine/scene/AssetStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Builds the scene text with entryTemplateKey as the key of the first drop table entry; the second
// entry always uses "template". The quotes around the key belong to the raw strings on either
// side, so the argument is the bare word. The order of objects and components matters: Enemy is
// object 4 and its OnDeathSpawner component 1, counted from 0, and the misspelling test expects
// those numbers in the error path.
std::string Scene(const std::string& entryTemplateKey)
{
    return R"({"objects": [
  {"name": "Clock", "components": [{"type": "InGameTimer"}]},
  {"name": "Area", "position": [30, 0, 30], "components": [{"type": "SpawnArea", "size": [6, 4]}]},
  {"name": "Point", "position": [-30, 0, 30]},
  {"name": "Scatter", "components": [
     {"type": "ObjectSpawner", "templates": [{"template": "HealingItem"}, {"template": "StarBadge"}],
      "probability": 0.75, "SpawnPoints": [{"object": "Point"}], "SpawnAreas": [{"object": "Area"}]}]},
  {"name": "Enemy", "position": [4, 0, 4], "components": [
     {"type": "MortalCharacter", "MaxHP": 10, "deathEffect": null, "meshRenderers": [], "effectsToStopOnDeath": [],
      "animator": null, "bodyCollider": null, "dontDestroyOnDeath": false, "Armor": 0, "DodgeProbability": 0},
     {"type": "OnDeathSpawner", "mortalCharacter": {"object": "Enemy"}, "templates": [
        {")" +
           entryTemplateKey +
           R"(": {"template": "HealingItem"}, "probability": 0.5, "startTime": 0, "endTime": 60},
        {"template": {"template": "StarBadge"}, "probability": 0.5, "startTime": 0, "endTime": 0}]},
     {"type": "KeySpawner", "mortalCharacter": {"object": "Enemy"}, "keyTemplate": {"template": "Key"},
      "minKeysCount": 2, "maxKeysCount": 3, "dropChance": 1}]}
]})";
}

TEST(DropFileTest, DroppersFromAFileReadEveryFieldAndDrop)
{
    testsupport::TempDir dir;
    dir.Write("Drops.json", Scene("template"));
    // Declared before the staged list, so the world outlives any object still held there when the
    // test ends.
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    const engine::LoadResult loaded = world->Assets().BuildFile(dir.Path() / "Drops.json", staged);
    ASSERT_TRUE(loaded) << loaded.error;
    // BuildFile only fills the staged list; the objects have to be adopted before FindByPath can
    // find them and frames can run them.
    world->AdoptStaged(staged, nullptr, nullptr);

    const auto* scatter = world->FindByPath("Scatter")->GetComponent<game::ObjectSpawner>();
    ASSERT_EQ(scatter->templates.size(), 2u);
    // Looking at the second entry shows that the list keeps the file's order as well as its
    // length.
    EXPECT_EQ(scatter->templates[1].Root()->Name(), "StarBadge");
    EXPECT_EQ(scatter->probability, 0.75f);
    ASSERT_EQ(scatter->SpawnPoints.size(), 1u);
    EXPECT_EQ(scatter->SpawnPoints[0]->Object().Name(), "Point");
    ASSERT_EQ(scatter->SpawnAreas.size(), 1u);
    EXPECT_EQ(scatter->SpawnAreas[0]->Size(), glm::vec2(6, 4));

    engine::SceneObject* enemy = world->FindByPath("Enemy");
    const auto* table = enemy->GetComponent<game::OnDeathSpawner>();
    // The file names the object "Enemy", and the reference must resolve to the MortalCharacter
    // component on it.
    EXPECT_TRUE(table->mortalCharacter);
    ASSERT_EQ(table->templates.size(), 2u);
    // The file's "template" key fills the member template_, as template is a reserved word in C++.
    EXPECT_EQ(table->templates[0].template_.Root()->Name(), "HealingItem");
    EXPECT_EQ(table->templates[0].probability, 0.5f);
    EXPECT_EQ(table->templates[0].startTime, 0);
    EXPECT_EQ(table->templates[0].endTime, 60);
    EXPECT_EQ(table->templates[1].template_.Root()->Name(), "StarBadge");
    const auto* keys = enemy->GetComponent<game::KeySpawner>();
    EXPECT_TRUE(keys->mortalCharacter);
    EXPECT_NE(keys->keyTemplate.Get(), nullptr);
    EXPECT_EQ(keys->minKeysCount, 2);
    EXPECT_EQ(keys->maxKeysCount, 3);
    EXPECT_EQ(keys->dropChance, 1.0f);

    // A frame runs before the death so that the spawners are already at work when the health
    // reaches 0.
    world->RunFrames(1);
    enemy->GetComponent<game::MortalCharacter>()->Health.Set(0);
    // Drops fall half a second after the death, so 0.6 seconds is just enough to see the key.
    world->RunFor(0.6);
    const game::GameKey* key = world->FindFirst<game::GameKey>();
    ASSERT_NE(key, nullptr);
    // The dropChance of 1 makes the key certain, but its worth is drawn at random, so the test
    // accepts either end of the file's range, 2 or 3.
    EXPECT_GE(key->KeysCount, 2);
    EXPECT_LE(key->KeysCount, 3);
}

TEST(DropFileTest, AMisspeltEntryKeyNamesTheFileAndThePath)
{
    testsupport::TempDir dir;
    // Differs from the right key only in its capital letter, so this also shows that keys are
    // matched by case.
    dir.Write("Drops.json", Scene("Template"));
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    const engine::LoadResult loaded = world->Assets().BuildFile(dir.Path() / "Drops.json", staged);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("Drops.json"), std::string::npos) << loaded.error;
    // The path leads to the bad key itself: object 4 is Enemy, component 1 its OnDeathSpawner,
    // entry 0 the first of the table, and then the key as it was written.
    EXPECT_NE(loaded.error.find("/objects/4/components/1/templates/0/Template"), std::string::npos)
        << loaded.error;
}

} // namespace
