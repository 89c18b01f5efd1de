#pragma once
// One owned hero on the roster: portrait, name, level (counted from 1), star count, and a token bar that
// runs from the hero's current token threshold to the next one. The labels and the bar follow the hero's
// live progress for as long as the card exists; the list selects a card by showing `selectEffect`.
#include "game/progress/CharacterData.h"
#include "game/progress/CharacterGameStateService.h"

#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Image;
class SceneObject;
class Slider;
class TextLabel;
} // namespace engine

namespace game
{

class GameStateService;

class CharacterCard final : public engine::Component
{
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextLabel> classNameLabel;
    engine::Ref<engine::TextLabel> levelLabel;
    engine::Ref<engine::TextLabel> starsCountLabel;
    engine::Ref<engine::Slider> experienceSlider;
    engine::Ref<engine::SceneObject> selectEffect;
    engine::Ref<GameStateService> gameStateService;

    // The hero on the card, and its live progress; empty until SetInfo.
    const engine::AssetRef<CharacterData>& Data() const { return data_; }
    const CharacterGameStatePtr& CharacterState() const { return characterState_; }

    // Fills the card for an owned hero. Called once per card.
    void SetInfo(const engine::AssetRef<CharacterData>& characterData,
                 const CharacterGameStatePtr& characterGameState);
    void SetSelected(bool val);

  private:
    void ShowTokenBar();

    engine::AssetRef<CharacterData> data_;
    CharacterGameStatePtr characterState_;
};

} // namespace game
