#pragma once
// Puts the player's hero into the match through the spawner's cycle, with no wait for a start
// time. The hero is the one selected in the lobby (or the catalogue's first); each new hero is
// prepared before its own components start: the level the previous hero had reached, the
// joystick, its lobby upgrades (attack and health), the camera on its model, and a camera view
// wide enough for its attack range. While a hero is about to appear the camera looks at the place.
//
// The view keeps the scene's own size unless the whole range ring, plus `viewMargin` around it,
// would not show on the screen; then it widens just enough, and it comes back as far as the scene's
// size when the ring shrinks. It never narrows below the scene's size: a long reach is the one
// thing that needs more field in view, never less.
//
// A selection the catalogue does not know (a hero removed from the game, a save from elsewhere)
// spawns the catalogue's first hero, with one log line, rather than an empty match that could
// only end in a defeat.
#include "game/progress/CharacterListData.h"
#include "game/spawning/Spawner.h"

#include "engine/core/Subscription.h"
#include "engine/scene/DataAsset.h"

#include <glm/gtc/quaternion.hpp>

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
    // World units of ground kept in view beyond the range ring, on every side.
    float viewMargin = 1.0f;

    void OnStart() override;
    void OnDestroyed() override;

    // The catalogue id of the hero this spawner makes; empty when it uses the scene's templates.
    const std::string& HeroId() const { return heroId_; }

    // Makes the loaded scene's player spawner spawn hero `id` for this run, before it starts,
    // whatever the lobby selected; the selection itself is left as it is. False, with the reason,
    // when the scene has no player spawner or its catalogue has no hero `id`.
    static bool Pick(engine::World& world, const std::string& id, std::string& error);

    // The view size (half the view's height, in world units) an orthographic camera turned by
    // `eye` needs so that a circle of radius `reach` on the ground round the point it looks at
    // shows whole on a screen of `aspect` (width / height); never less than `sceneSize`.
    static float FittedViewSize(float sceneSize, float reach, float aspect, const glm::quat& eye);

  private:
    void ChooseTemplate();
    void SetUpHero(const engine::Ref<engine::SceneObject>& hero);
    void AddLobbyBonuses(PlayerController& controller);
    std::string Selection() const;

    std::string heroId_;
    std::string picked_;
    // The main camera's view size as the scene set it; 0 without a main camera.
    float sceneViewSize_ = 0.0f;
};

} // namespace game
