#pragma once
// The verdict on screen: a victory or a defeat banner that, after `timeToOpenInfo` seconds or at once
// when the player taps it, gives way to the results popup. Only one of the two switches: a tap
// cancels the timed one, the timed one checks before it switches, and a second tap finds the switch
// done. The results come up under the nearest canvas above the banner, and the banner goes.
#include "engine/core/Cancellation.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"

namespace game
{

class EndGamePopup : public engine::Component
{
  public:
    engine::TemplateRef<> infoPopup;
    float timeToOpenInfo = 0.0f;

    void OnStart() override;

    // Bound to the banner's tap control.
    void ShowInfo();

  private:
    engine::Task<void> OpenInfoLater();

    engine::CancellationSource _cancellationTokenSource;
};

} // namespace game
