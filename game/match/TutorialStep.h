#pragma once
// One closable tutorial panel. The match waits for each panel in turn until its close control
// removes it.
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"

namespace game
{

class TutorialStep final : public engine::Component
{
  public:
    // Completes, on a frame update, once the panel's object has been destroyed; the wait lives in
    // the routine that awaits it, so it ends with that routine's owner.
    engine::Task<void> WaitUntilClosed();
    // Bound to the panel's close control.
    void Close();
};

} // namespace game
