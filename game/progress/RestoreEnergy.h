#pragma once
// The lobby's energy refill panel: fills the player's energy to the configured maximum, for free, and
// saves. The panel is shown by a control wired in the scene; its refill and close buttons call
// RestoreEnergyFull and Close.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game
{

class GameStateService;

class RestoreEnergy final : public engine::Component
{
  public:
    // Left unset in the scene, it is the progress store of the scene this panel is in.
    engine::Ref<GameStateService> gameStateService;

    void OnCreated() override;

    // Energy to the configured maximum (down to it, when above), saved; then the panel hides.
    void RestoreEnergyFull();
    void Open();
    void Close();
};

} // namespace game
