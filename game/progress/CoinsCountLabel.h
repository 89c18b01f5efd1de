#pragma once
// The lobby's coin counter: shows the store's Coins in decimal and follows every change.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

class GameStateService;

class CoinsCountLabel final : public engine::Component
{
  public:
    engine::Ref<GameStateService> gameStateService;
    engine::Ref<engine::TextLabel> textLabel;

    void OnStart() override;
};

} // namespace game
