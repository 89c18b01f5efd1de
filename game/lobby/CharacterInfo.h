#pragma once
// The lobby's hero details: name, level, attack and health as bars against their fully upgraded values,
// what the next upgrade adds and what it costs, the hero's model, and two buttons: pick the hero for
// matches, and upgrade it.
//
// An upgrade needs the tokens of the next step (a running total, never spent) and costs that step's
// coins. The button is interactable only when the tokens are there, but UpgradeCharacter checks the
// step and the tokens again itself: a tap that reaches it anyway (a second tap before the panel
// redraws, a button wired without the gate) buys nothing it should not.
#include "game/progress/CharacterData.h"
#include "game/progress/CharacterGameStateService.h"

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine
{
class Button;
class SceneObject;
class Slider;
class TextLabel;
} // namespace engine

namespace game
{

class GameStateService;
class PlayerLobbySpawner;

class CharacterInfo final : public engine::Component
{
  public:
    // A level badge is small and round: levels past four digits show as 100K, 2.1B.
    static constexpr int LevelDigits = 4;
    engine::Ref<engine::Slider> attackSlider;
    engine::Ref<engine::Slider> attackUpgradeSlider;
    engine::Ref<engine::TextLabel> attackText;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Slider> healthUpgradeSlider;
    engine::Ref<engine::TextLabel> healthText;
    engine::Ref<engine::TextLabel> classNameText;
    engine::Ref<engine::TextLabel> levelText;
    engine::Ref<PlayerLobbySpawner> playerSpawner;
    engine::Ref<engine::SceneObject> selectButton;
    engine::Ref<engine::Button> upgradeButton;
    // Left empty, the store of the scene is used.
    engine::Ref<GameStateService> gameStateService;
    engine::Ref<engine::SceneObject> upgradeCost;
    engine::Ref<engine::TextLabel> upgradeCostText;
    // Shown in the panel; nothing here writes it.
    engine::Ref<engine::TextLabel> attackRange;

    void OnCreated() override;
    void OnDestroyed() override { levelSubscription_ = {}; }

    // Shows a hero; the roster calls it on selection, and the panel after an upgrade.
    void SetInfo(const engine::AssetRef<CharacterData>& characterData,
                 const CharacterGameStatePtr& characterGameState);
    // Picks the shown hero for matches, and saves.
    void SelectCharacter();
    // Buys the shown hero's next step with coins, when its tokens allow it; saves.
    void UpgradeCharacter();

    const engine::AssetRef<CharacterData>& ShownCharacter() const { return _characterData; }

    // Whether the hero at its current level has a next step and the tokens for it.
    static bool CanUpgrade(const CharacterData& characterData, const CharacterGameStateService& state);

  private:
    GameStateService* Store();

    engine::AssetRef<CharacterData> _characterData;
    CharacterGameStatePtr _characterGameState;
    // One at a time: the level label follows the hero on view, not every hero ever shown.
    engine::Subscription levelSubscription_;
};

} // namespace game
