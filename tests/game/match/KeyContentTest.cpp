// The shipped key, star badge, locked chest, badge counter and key label templates, placed in a small scene with
// a shipped hero: the hero's key range picks the key up, the label and the chest's count follow,
// and standing by the chest opens it.
#include "../combat/CombatTestSupport.h"

#include "game/match/GameKey.h"
#include "game/match/LockedItem.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/scene/AssetStore.h"
#include "engine/ui/TextLabel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Key, badge and chest each lie 20 units from the hero in a different direction, so nothing is
// touched until the test moves it. The match component is disabled and serves only as the holder
// of the counters. The names given here are the paths looked up below.
const char* const kScene = R"({"objects": [
  {"name": "Match", "components": [{"type": "StarBadgeGameMechanic", "enabled": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
     {"template": "BadgeCounter", "name": "Badges"},
     {"template": "KeyLabel", "name": "Keys"}]},
  {"template": "WarriorHero", "name": "Hero", "position": [0, 0, 0]},
  {"template": "Key", "name": "Key", "position": [20, 0.6, 0]},
  {"template": "StarBadge", "name": "Badge", "position": [0, 0.8, 20]},
  {"template": "LockedChest", "name": "Chest", "position": [-20, 0, 0]}
]})";

TEST(KeyContentTest, TheShippedKeyChestAndCountersPlayTogether)
{
    testsupport::TempDir dir;
    dir.Write("Keys.json", kScene);
    auto world = combattest::NewWorld();
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    // The file is first built into a staged list, and its objects join the world only with
    // AdoptStaged. The two frames after that let the components start before any label is read.
    const engine::LoadResult loaded = world->Assets().BuildFile(dir.Path() / "Keys.json", staged);
    ASSERT_TRUE(loaded) << loaded.error;
    world->AdoptStaged(staged, nullptr, nullptr);
    world->RunFrames(2);

    auto* match = world->FindByPath("Match")->GetComponent<game::StarBadgeGameMechanic>();
    engine::SceneObject* keyObject = world->FindByPath("Key");
    ASSERT_TRUE(keyObject);
    // Read now because the key object is gone after the pick-up. The amounts come from the shipped
    // templates, so changing a key's worth or a chest's price does not break the test.
    const int32_t keysGranted = keyObject->GetComponent<game::GameKey>()->KeysCount;
    EXPECT_GE(keysGranted, 1);
    auto* keyLabel = world->FindByPath("Canvas/Keys/Count")->GetComponent<engine::TextLabel>();
    EXPECT_EQ(keyLabel->text, "0");
    auto* lock = world->FindByPath("Chest/Lock")->GetComponent<game::LockedItem>();
    EXPECT_GE(lock->KeysCount(), 1);
    auto* count = world->FindByPath("Chest/Display/Count")->GetComponent<engine::TextLabel>();
    // Grey while the player has too few keys: a chest that costs 3 shows 0/3.
    EXPECT_EQ(count->text, "<color=grey>0/" + std::to_string(lock->KeysCount()) + "</color>");

    keyObject->GetTransform().SetPosition(glm::vec3(0.5f, 0.6f, 0.0f));
    world->RunFor(1.0);
    EXPECT_EQ(match->CollectedKeys.Value(), keysGranted);
    EXPECT_EQ(keyLabel->text, std::to_string(keysGranted));
    EXPECT_EQ(world->FindByPath("Key"), nullptr) << "the key leaves once its effect is over";

    // Exactly the price is set, whatever the key gave. The label must turn green at once, without
    // a frame in between, and opening the chest must leave 0 keys.
    match->CollectedKeys.Set(lock->KeysCount());
    EXPECT_EQ(count->text, "<color=green>" + std::to_string(lock->KeysCount()) + "/" +
                               std::to_string(lock->KeysCount()) + "</color>");
    // Puts the hero 1.6 units from the chest's centre.
    world->FindByPath("Hero")->GetTransform().SetPosition(glm::vec3(-18.4f, 0.0f, 0.0f));
    // The wait grows with the price: at a multiplier of 0.5 and 3 keys the chest needs 1.5
    // seconds, and 0.2 more leaves room for the last frame.
    world->RunFor(lock->timeMultiplier * static_cast<float>(lock->KeysCount()) + 0.2);
    EXPECT_TRUE(lock->Opened());
    EXPECT_EQ(match->CollectedKeys.Value(), 0);

    auto* badges = world->FindByPath("Canvas/Badges");
    // The hero still stands by the chest, so this time the badge is brought to him.
    world->FindByPath("Badge")->GetTransform().SetPosition(glm::vec3(-18.4f, 0.8f, 0.0f));
    world->RunFor(1.0);
    EXPECT_EQ(match->CollectedBadges.Value(), 1);
    EXPECT_EQ(world->FindByPath("Badge"), nullptr);
    EXPECT_TRUE(badges->FindChild("Badge 1/Lit")->ActiveSelf());
    // Set directly, without a second pick-up, to show that the counter follows the value itself.
    // The third light must stay off.
    match->CollectedBadges.Set(2);
    EXPECT_TRUE(badges->FindChild("Badge 2/Lit")->ActiveSelf());
    EXPECT_FALSE(badges->FindChild("Badge 3/Lit")->ActiveSelf());
}

} // namespace
