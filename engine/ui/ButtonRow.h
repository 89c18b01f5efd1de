#pragma once
// A popup's row of buttons that the keys choose among. Left/Right (a controller's stick pushed
// sideways) move the row's default button, the one Enter, Space or A press
// (UiInput::PressDefaultButton), along the Buttons among this object's children, in child order
// (left to right as drawn), and dim the rest so the pick shows. Each time the row comes into sight
// it starts again from the button marked default in its template, with nothing dimmed until a key
// moves the pick: a pointer player sees the buttons as drawn, and a popup opened twice never
// starts on the answer chosen the time before.
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{

class Button;

class ButtonRow final : public Component
{
  public:
    float dimmedShade = 0.6f;

    void OnEnabled() override;
    void OnUpdate() override;

    // The index (child order, among the buttons) of the button the keys press now; -1 with none.
    int Picked() const { return picked_; }

  private:
    std::vector<Button*> Buttons() const;
    void Pick(int index, bool shown);
    int SideHeld() const;

    int first_ = -1; // the template's default, found the first time the row is seen
    int picked_ = -1;
    int heldSide_ = 0;
    bool fresh_ = true;
};

} // namespace engine
