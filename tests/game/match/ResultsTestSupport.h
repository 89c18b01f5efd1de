#pragma once
// The end of a match on a copy of the shipped assets, so the shipped popup templates are the ones
// played: a match scene cut down to what the verdict and the results need (progress, the loading
// screen, the canvas, an idle player spawner that the tests hand heroes to, and the match itself),
// opened the way the app opens a scene, with the supporting chest's clock set by the test.
#include "../progress/StartupTestSupport.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Target.h"
#include "game/match/EndGameInfoPopup.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/SupportingChestPopup.h"
#include "game/progress/GameStateService.h"
#include "game/progress/LocalClock.h"
#include "game/progress/RunStartup.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/SimulationTypes.h"
#include "engine/input/UiDriver.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::test
{

// Bonus 1, 2, 3 for one to three badges; three stars lost without one.
inline const std::string kResultsConfig = R"({
  "MaxEnergy": 30,
  "StarsCollectingBonus": [1, 2, 3],
  "StarsLoseCount": 3,
  "StarRoadLevels": [{"StarCount": 1000, "Reward": {"RewardType": "coins", "Count": 1}}],
  "SupportingRewards": [{"RewardType": "coins", "MinCount": 50, "MaxCount": 151}]
})";

inline constexpr const char* kResultsScene = R"({"objects": [
  {"name": "Progress", "components": [{"type": "GameStateService"}]},
  {"name": "LoadingScreen", "components": [{"type": "LoadingScreen", "loadingPanel": {"object": "LoadingScreen/Panel"}}],
   "children": [{"name": "Panel", "active": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": "Width"},
                                    {"type": "RectTransform"}]},
  {"name": "Hero Spawner", "components": [{"type": "PlayerSpawner", "enabled": false}]},
  {"name": "Match", "components": [{"type": "StarBadgeGameMechanic", "minimumBadgeCountToWin": 1,
     "maxBadgeCount": 7, "maxTime": 2, "startDelay": 0, "timerLabel": null,
     "victoryPopup": {"template": "WinPopup"}, "defeatPopup": {"template": "LosePopup"},
     "canvas": {"object": "Canvas"}, "playerSpawner": {"object": "Hero Spawner"},
     "gameStateService": {"object": "Progress"}, "tutorialSteps": [], "uiCanvas": {"object": "Canvas"}}]}
]})";

inline constexpr const char* kInfoPath = "Canvas/EndGameInfoPopup";
inline constexpr const char* kChestPath = "Canvas/SupportingChestPopup";

// 2026-03-01 12:00 UTC.
inline DateTime Day0()
{
    return DateTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1)) + std::chrono::hours(12);
}

class ResultsDevice
{
  public:
    explicit ResultsDevice(const std::string& configuration = kResultsConfig)
        : device(GameDevice::WithConfiguration(configuration))
    {
        device->WriteAsset("scenes/Results.json", kResultsScene);
        // Played on this device before: no tutorial.
        device->Prefs().SetInt(StarBadgeGameMechanic::TutorialKey, 1);
    }

    // Starts the scene (a new launch of the game) with the clock at `now`; nothing has run yet.
    void Open(DateTime now = Day0())
    {
        world.reset();
        world = device->NewWorld();
        engine::AddSimulationSystems(*world);
        world->AddSystem<LocalClock>(now);
        ASSERT_EQ(RunStartup(*world, std::string("Results")), 0);
        match = world->FindFirst<StarBadgeGameMechanic>();
        store = world->FindFirst<GameStateService>();
        ASSERT_NE(match, nullptr);
        ASSERT_NE(store, nullptr);
    }

    // A hero of the match that has dealt `damage`, handed out as the spawner does.
    PlayerController& Hero(int32_t damage)
    {
        engine::SceneObject& hero = world->CreateObject("Match Hero");
        hero.AddComponent<engine::RigidBody>();
        auto& mortal = hero.AddComponent<MortalCharacter>();
        mortal.MaxHP = 100;
        mortal.Health.Set(100);
        mortal.dontDestroyOnDeath = true;
        auto& controller = hero.AddComponent<PlayerController>();
        controller.rigidbody = engine::Ref<engine::RigidBody>(*hero.GetComponent<engine::RigidBody>());
        controller.mortalCharacter = engine::Ref<MortalCharacter>(mortal);
        controller.AttackPower = damage;
        world->FindFirst<PlayerSpawner>(true)->SpawnedCharacter.Set(hero.Handle());
        world->RunFrames(1);

        // One blow at a sturdy dummy.
        engine::SceneObject& dummy = world->CreateObject("Dummy");
        auto& dummyLife = dummy.AddComponent<MortalCharacter>();
        dummyLife.MaxHP = 100000;
        dummyLife.Health.Set(100000);
        dummyLife.dontDestroyOnDeath = true;
        auto& target = dummy.AddComponent<Target>();
        target.mortalCharacter = engine::Ref<MortalCharacter>(dummyLife);
        world->RunFrames(1);
        controller.StartAttack(target);
        controller.ApplyDamage();
        EXPECT_EQ(controller.TotalDamage(), damage);
        return controller;
    }

    // Runs until the verdict banner is up; false when none came within `limit` seconds.
    bool RunToVerdict(double limit = 30.0)
    {
        const double until = world->Time().Now() + limit;
        while (!match->HasVerdict() && world->Time().Now() < until)
        {
            world->RunFrames(1);
        }
        return match->HasVerdict();
    }

    // Runs until the results popup is up; false when none came within `limit` seconds.
    bool RunToResults(double limit = 30.0)
    {
        const double until = world->Time().Now() + limit;
        while (!Info() && world->Time().Now() < until)
        {
            world->RunFrames(1);
        }
        return Info() != nullptr;
    }

    EndGameInfoPopup* Info() const
    {
        engine::SceneObject* popup = world->FindByPath(kInfoPath);
        return popup ? popup->GetComponent<EndGameInfoPopup>() : nullptr;
    }

    // How many objects named `name` sit on the canvas.
    int OnCanvas(const std::string& name) const
    {
        int count = 0;
        for (engine::Transform* child : world->FindByPath("Canvas")->GetTransform().Children())
        {
            count += child->Object().Name() == name ? 1 : 0;
        }
        return count;
    }

    std::string Label(const std::string& path) const
    {
        return engine::UiDriver(*world).LabelText(path).value_or("(none)");
    }
    bool Shown(const std::string& path) const { return engine::UiDriver(*world).IsActive(path); }
    bool Click(const std::string& path) const { return engine::UiDriver(*world).Click(path); }

    nlohmann::json Stored() const
    {
        return nlohmann::json::parse(device->Prefs().GetString(GameStateService::ProgressKey, "{}"));
    }

    std::unique_ptr<GameDevice> device;
    std::unique_ptr<engine::World> world;
    StarBadgeGameMechanic* match = nullptr;
    GameStateService* store = nullptr;
};

} // namespace game::test
