#pragma once
// The results of a match, after the verdict banner: a star per badge, the damage the hero dealt, the
// stars won (bonus and total) or lost, the hero's model sitting on the ground after a match without
// a badge or standing with crossed arms otherwise, and two buttons, play again and back to the lobby.
//
// What it shows is what the match applied: the badges and star change of the verdict and the damage
// the match's own hero (the player spawner's) had dealt by then, never the model posed in this popup
// (a copy of a hero template, with a controller of its own that has dealt nothing).
//
// Once a day it offers the supporting chest: a second after it starts, unless the last offer is less
// than a day old, the chest popup comes up beside it (under the same parent) and the offer's moment
// is stored and saved. Only after that decision do the buttons work, and only the first press of
// either starts a scene load; until then they show as disabled (not interactable), so a tap on them
// is never taken and silently dropped.
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class TextLabel;
class World;
} // namespace engine

namespace game
{

class GameStateService;
class PlayerController;
class PlayerLobbySpawner;
class RestoreEnergy;
class StarBadgeGameMechanic;
class SupportingChestPopup;

class EndGameInfoPopup final : public engine::Component
{
  public:
    static constexpr std::string_view LobbySceneName = "Lobby";
    static constexpr std::string_view DamagePlaceholder = "%d";
    static constexpr std::string_view SittingState = "Idle_SittingOnGround";
    static constexpr std::string_view CrossedArmsState = "Idle_CrossedArms";
    // How long the results stand before the supporting chest is offered.
    static constexpr double OfferDelay = 1.0;

    std::vector<engine::Ref<engine::SceneObject>> collectedStars;
    engine::Ref<engine::TextLabel> totalDamage;
    engine::Ref<engine::TextLabel> bonusStars;
    engine::Ref<engine::TextLabel> totalStars;
    engine::Ref<engine::TextLabel> totalStarsLoss;
    engine::Ref<engine::SceneObject> winStarsInfo;
    engine::Ref<engine::SceneObject> loseStarsInfo;
    engine::Ref<PlayerLobbySpawner> playerLobbySpawner;
    // The energy refill popup; wired for the designers' controls, nothing here uses it.
    engine::Ref<RestoreEnergy> restoreEnergyPopup;
    engine::TemplateRef<SupportingChestPopup> supportingChestPopup;
    // The two buttons, disabled until they work.
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::Button> lobbyButton;

    void OnCreated() override;
    void OnStart() override;

    // The two buttons; they do nothing until the supporting chest's offer has been decided.
    void RestartGame();
    void BackToMenu();

    // Scene switches behind the loading screen, as routines of the World: the load destroys this popup.
    static engine::Task<void> LoadLobby(engine::World& world);
    static engine::Task<void> LoadSceneAgain(engine::World& world);

    // `text` with every "%d" replaced by `damage`.
    static std::string WithDamage(std::string text, int32_t damage);

    bool ButtonsEnabled() const { return _supportingChestShown; }
    bool IsLoading() const { return loadStarted_; }

  private:
    void FindMatch();
    void ShowStars(int32_t badges);
    void ShowStarChange(int32_t badges);
    void PoseModel(const engine::Ref<engine::SceneObject>& model, int32_t badges);
    engine::Task<void> OfferSupportingChest();
    void StartLoad(engine::Task<void> (*load)(engine::World&));
    void ShowButtonsWorking();

    engine::Ref<GameStateService> _gameStateService;
    engine::Ref<StarBadgeGameMechanic> _starBadgeGameMechanic;
    engine::Ref<PlayerController> _playerController;
    bool _supportingChestShown = false;
    bool loadStarted_ = false;
};

} // namespace game
