// A small match written as a scene file, as designers write them: every spawning and match field
// is read by its name, and the match runs from the hero's spawn to the verdict popup.
#include "../combat/CombatTestSupport.h"

#include "game/combat/PlayerController.h"
#include "game/match/InGameTimer.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/spawning/PlayerSpawner.h"
#include "game/spawning/SpawnArea.h"
#include "game/spawning/Spawner.h"

#include "engine/scene/AssetStore.h"
#include "engine/ui/TextLabel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The text is written to a temporary file, built into staged objects and adopted by a world, which
// then runs through three stretches of time. After each one the test checks what should have
// happened by then: the hero first, then the enemy, then the verdict. The times in the text and
// the lengths of the runs depend on each other, so changing one means checking the other. Object
// paths such as Canvas/Timer link the components and are also how the test finds them.
const char* const kMatch = R"({"objects": [
  {"name": "Progress", "components": [{"type": "GameStateService"}]},
  {"name": "Main Camera", "position": [0, 14, -10], "components": [
     {"type": "Camera", "orthographic": true, "orthographicSize": 10, "main": true},
     {"type": "FollowCamera", "offset": [0, 14, -10]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
     {"name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "Joystick", "radius": 120}]},
     {"name": "Timer", "components": [{"type": "RectTransform"}, {"type": "TextLabel", "text": ""}]}]},
  {"name": "Clock", "components": [{"type": "InGameTimer"}]},
  {"name": "Hero Spawner", "position": [0, 0, 0], "components": [
     {"type": "PlayerSpawner", "respawnTime": 2, "spawnAnimation": 0.5, "notResurrect": false,
      "joystick": {"object": "Canvas/Joystick"}, "cam": {"object": "Main Camera"},
      "gameStateService": {"object": "Progress"}, "charactersList": {"asset": "CharacterList"}}]},
  {"name": "Area", "position": [30, 0, 30], "components": [{"type": "SpawnArea", "size": [6, 4]}]},
  {"name": "Point", "position": [-30, 0, 30]},
  {"name": "Enemy Spawner", "position": [30, 0, -30], "components": [
     {"type": "Spawner", "creatureTemplates": [{"template": "SparringDummy"}], "respawnTime": 1,
      "spawnAnimation": 0.5, "spawnParticles": {"object": "Enemy Spawner/Effect"},
      "inGameTimer": {"object": "Clock"}, "startTime": 2, "endTime": 0,
      "SpawnPoints": [{"object": "Point"}], "SpawnAreas": [{"object": "Area"}],
      "particlesOffset": [0, 1, 0], "notResurrect": true}],
   "children": [{"name": "Effect", "components": [{"type": "ParticleEffect", "playOnStart": false}]}]},
  {"name": "Match", "components": [
     {"type": "StarBadgeGameMechanic", "minimumBadgeCountToWin": 1, "maxBadgeCount": 3, "maxTime": 6,
      "startDelay": 1, "timerLabel": {"object": "Canvas/Timer"}, "victoryPopup": {"template": "WinPopup"},
      "defeatPopup": {"template": "LosePopup"}, "canvas": {"object": "Canvas"},
      "playerSpawner": {"object": "Hero Spawner"}, "gameStateService": {"object": "Progress"},
      "tutorialSteps": [], "uiCanvas": {"object": "Canvas"}}]}
]})";

TEST(MatchFileTest, AMatchFromAFileRunsFromTheHeroToTheVerdict)
{
    testsupport::TempDir dir;
    dir.Write("Match.json", kMatch);
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    // Building only fills the staged list. The load result is checked before the objects are
    // adopted, so a bad file stops the test with the loader's error and not with a null lookup
    // later.
    const engine::LoadResult loaded = world->Assets().BuildFile(dir.Path() / "Match.json", staged);
    ASSERT_TRUE(loaded) << loaded.error;
    world->AdoptStaged(staged, nullptr, nullptr);

    auto* spawner = world->FindByPath("Enemy Spawner")->GetComponent<game::Spawner>();
    EXPECT_EQ(spawner->respawnTime, 1);
    EXPECT_EQ(spawner->SpawnPoints.size(), 1u);
    // This one has to stop the test on failure, because the next line indexes the list.
    ASSERT_EQ(spawner->SpawnAreas.size(), 1u);
    EXPECT_EQ(spawner->SpawnAreas[0]->Size(), glm::vec2(6, 4));
    EXPECT_EQ(spawner->particlesOffset, glm::vec3(0, 1, 0));
    EXPECT_TRUE(spawner->notResurrect);

    // One second covers the hero's spawn animation of 0.5 but stays below the enemy spawner's
    // startTime of 2.
    world->RunFor(1.0);
    auto* heroes = world->FindByPath("Hero Spawner")->GetComponent<game::PlayerSpawner>();
    ASSERT_TRUE(heroes->creature);
    EXPECT_EQ(heroes->HeroId(), "warrior"); // the catalogue's first: nothing is selected
    EXPECT_FALSE(spawner->creature);        // the clock has not reached its start time

    // The clock is now at about 3 seconds, past the start time of 2 plus the enemy's spawn
    // animation of 0.5.
    world->RunFor(2.0);
    ASSERT_TRUE(spawner->creature);
    EXPECT_EQ(spawner->creature->GetTransform().Parent(), &spawner->GetTransform());
    const glm::vec3 at = spawner->creature->GetTransform().Position();
    // A named point gives its exact position, so plain equality is enough. The spawner itself
    // stands at z = -30, so a creature left at its parent's place fails both tests.
    const bool onPoint = at == glm::vec3(-30, 0, 30);
    // The area is centred on x 30, z 30 with size 6 by 4, so a creature may be at most 3 away
    // along x and 2 along z.
    const bool inArea = std::abs(at.x - 30) <= 3 && std::abs(at.z - 30) <= 2;
    EXPECT_TRUE(onPoint || inArea) << at.x << ", " << at.z;

    // About 9 seconds in all, beyond the start delay of 1 plus the match time of 6.
    world->RunFor(6.0);
    auto* match = world->FindByPath("Match")->GetComponent<game::StarBadgeGameMechanic>();
    EXPECT_TRUE(match->HasVerdict());
    // No badge was collected and one is needed to win, so the defeat popup is the one expected. It
    // is found under the canvas by its template's name.
    EXPECT_NE(world->FindByPath("Canvas/LosePopup"), nullptr);
    // The label's text is empty in the file, so these digits can only have been written during the
    // match.
    EXPECT_EQ(world->FindByPath("Canvas/Timer")->GetComponent<engine::TextLabel>()->text, "00:00");
}

} // namespace
