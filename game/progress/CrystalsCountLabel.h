#pragma once
// The lobby's crystal counter: shows the store's Crystals in decimal and follows every change.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

class GameStateService;

class CrystalsCountLabel final : public engine::Component
{
  public:
    engine::Ref<GameStateService> gameStateService;
    engine::Ref<engine::TextLabel> textLabel;

    void OnStart() override;
};

} // namespace game
