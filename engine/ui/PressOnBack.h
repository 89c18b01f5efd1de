#pragma once
// Puts the back key (Escape, a controller's B) on the Button beside it: a popup's close button,
// a "stay" answer. While the button is in sight it takes the back key before whatever is drawn
// under it (see BackHandlers.h); a button that has only just come into sight swallows the key
// without clicking (Button::TakesKeys), as a key meant for the screen before must not close it.
#include "engine/scene/Component.h"

namespace engine
{

class PressOnBack final : public Component
{
  public:
    void OnCreated() override;
};

} // namespace engine
