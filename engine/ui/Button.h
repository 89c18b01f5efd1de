#pragma once
// Something to press. A click (down and up on the button, without dragging off
// into a drag) publishes OnClick, unless the button is not interactable: its own
// flag off, or a CanvasGroup above says so. A non-interactable button still
// catches the pointer, so a click on it never falls through to what is behind.
// IsPressed is true from a press on an interactable button until its release.
// A default button is the one a screen's keys press (Space, Enter, a controller's
// A): see UiInput::PressDefaultButton. Keys reach a button only once it has been
// in sight for keyGuardSeconds of real time: a key pressed as a popup comes up was
// meant for what was there before, and must not claim what the player never saw.
// (A pointer cannot press what was not there when it went down: UiInput picks
// the press's handlers then.)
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
    float keyGuardSeconds = 0.5f;

    EventStream<>& OnClick() { return onClick_; }
    bool IsPressed() const { return pressed_; }
    bool IsInteractable() const;
    // Whether a key may press it now: interactable, and shown for keyGuardSeconds.
    bool TakesKeys() const;
    // What a key's press does to it: a click, when it takes keys (the back key's close button, a
    // default button). True when it clicked.
    bool PressByKey();

    bool IsRaycastTarget() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnEnabled() override;
    void OnDisabled() override { pressed_ = false; }

  private:
    EventStream<> onClick_;
    double shownAt_ = 0.0; // real (unscaled) game time it last came into sight
    bool pressed_ = false;
};

} // namespace engine
