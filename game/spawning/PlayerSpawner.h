#pragma once
// Puts the player's hero into the match through the spawner's cycle, with no wait for a start
// time. The hero is the one selected in the lobby (or the catalogue's first); each new hero is
// prepared before its own components start: the level the previous hero had reached, the
// joystick, its lobby upgrades (attack and health), the camera on its model, and a camera view
// wide enough for its attack range. While a hero is about to appear the camera looks at the place.
//
// A selection the catalogue does not know (a hero removed from the game, a save from elsewhere)
// spawns the catalogue's first hero, with one log line, rather than an empty match that could
// only end in a defeat.
#include "game/progress/CharacterListData.h"
#include "game/spawning/Spawner.h"

#include "engine/core/Subscription.h"
#include "engine/scene/DataAsset.h"

#include <cstdint>
#include <string>

namespace engine
{
class FollowCamera;
class Joystick;
class World;
} // namespace engine

namespace game
{

class GameStateService;
class PlayerController;

class PlayerSpawner final : public Spawner
{
  public:
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::FollowCamera> cam;
    engine::Ref<GameStateService> gameStateService;
    engine::AssetRef<CharacterListData> charactersList;
    engine::Subscription lvlSubscription;
    int32_t lastPlayerLevel = 1;

    void OnStart() override;
    void OnDestroyed() override;

    // The catalogue id of the hero this spawner makes; empty when it uses the scene's templates.
    const std::string& HeroId() const { return heroId_; }

    // Makes the loaded scene's player spawner spawn hero `id` for this run, before it starts,
    // whatever the lobby selected; the selection itself is left as it is. False, with the reason,
    // when the scene has no player spawner or its catalogue has no hero `id`.
    static bool Pick(engine::World& world, const std::string& id, std::string& error);

    // The view size a camera of `size` takes for an attack range of `radius`, or `size` itself
    // when the range already fits.
    static float FittedViewSize(float size, float radius);

  private:
    void ChooseTemplate();
    void SetUpHero(const engine::Ref<engine::SceneObject>& hero);
    void AddLobbyBonuses(PlayerController& controller);
    std::string Selection() const;

    std::string heroId_;
    std::string picked_;
};

} // namespace game
