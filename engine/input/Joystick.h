#pragma once
// The on-screen movement stick: a floating stick inside its object's rectangle
// (the region, usually the lower left of the screen, often invisible).
//
// A press inside the region puts the stick's centre under the finger; dragging
// moves the knob, and the axes are the knob's offset over `radius` (canvas
// units), clamped so the vector's length is at most 1. Horizontal is +1 to the
// right, Vertical +1 up the screen. The release puts both back to 0.
//
// Other sources, in order of precedence (the first that is active wins):
//   1. the finger on the stick
//   2. axes set directly with SetAxes (tests, bots), until ClearAxes or SetAxes(0, 0)
//   3. WASD / arrow keys from UiInput's keyboard (a diagonal has length 1)
//   4. the controller's left stick from UiInput, ignoring anything inside controllerDeadZone
// While not held, the stick rests at the centre of its region (StickCenter).
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiInterfaces.h"

#include <glm/vec2.hpp>

namespace engine
{

class Joystick : public Component,
                 public IRaycastTarget,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler
{
  public:
    float radius = 120.0f;
    float controllerDeadZone = 0.15f;
    bool useKeyboard = true;
    bool useController = true;

    float Horizontal() const { return Axes().x; }
    float Vertical() const { return Axes().y; }
    glm::vec2 Axes() const;

    void SetAxes(float horizontal, float vertical);
    void ClearAxes();

    bool IsHeld() const { return held_; }
    // Screen pixels: where the stick's centre and knob are drawn.
    glm::vec2 StickCenter() const;
    glm::vec2 KnobPosition() const;
    float RadiusPixels() const;

    bool IsRaycastTarget() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisabled() override;
    // What the stick holds is input already given: a changed input shows on the frame it came.
    void AddToChecksum(StateHash& hash) const override;

  private:
    glm::vec2 TouchAxes() const;

    bool held_ = false;
    int pointerId_ = 0;
    glm::vec2 center_{0.0f};
    glm::vec2 finger_{0.0f};
    bool manual_ = false;
    glm::vec2 manualAxes_{0.0f};
};

} // namespace engine
