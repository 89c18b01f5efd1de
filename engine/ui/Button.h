#pragma once
// Something to press. A click (down and up on the button, without dragging off
// into a drag) publishes OnClick, unless the button is not interactable: its own
// flag off, or a CanvasGroup above says so. A non-interactable button still
// catches the pointer, so a click on it never falls through to what is behind.
// IsPressed is true from a press on an interactable button until its release.
// A default button is the one a screen's keys press (Space, Enter, a controller's
// A): see UiInput::PressDefaultButton.
#include "engine/core/EventStream.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiInterfaces.h"

namespace engine
{

class Button : public Component,
               public IRaycastTarget,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler
{
  public:
    bool interactable = true;
    bool defaultButton = false;

    EventStream<>& OnClick() { return onClick_; }
    bool IsPressed() const { return pressed_; }
    bool IsInteractable() const;

    bool IsRaycastTarget() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDisabled() override { pressed_ = false; }

  private:
    EventStream<> onClick_;
    bool pressed_ = false;
};

} // namespace engine
