#pragma once
// A value between a minimum and a maximum, dragged left (minimum) to right.
//
// Value() is always inside [MinValue(), MaxValue()], and the three can be set in
// any order: the slider remembers the value last asked for and shows it clamped
// to the current range. So setting value 15 and then the range 10..20 gives 15,
// the same as setting the range first; narrowing the range clamps what is shown,
// and widening it again brings the asked-for value back (until something sets a
// new one). The range itself never inverts: setting the minimum above the
// maximum raises the maximum to it, and setting the maximum below the minimum
// lowers the minimum, so the latest setting always holds. A file that gives a
// minimum above its maximum is logged and read the same way (the maximum follows).
// OnValueChanged publishes Value() whenever it changes, whatever changed it.
#include "engine/core/EventStream.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiInterfaces.h"

namespace engine
{

void RegisterUiTypes();

class Slider : public Component, public IRaycastTarget, public IPointerDownHandler, public IDragHandler
{
  public:
    bool interactable = true;

    float Value() const;
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float NormalizedValue() const;

    void SetValue(float value);
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetRange(float minValue, float maxValue);
    void SetNormalizedValue(float normalized);

    EventStream<float>& OnValueChanged() { return onValueChanged_; }
    bool IsInteractable() const;

    void OnCreated() override;
    bool IsRaycastTarget() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

  private:
    friend void RegisterUiTypes();

    template <class F> void Change(F&& change);
    void SetFromPointer(const PointerEvent& event);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float requested_ = 0.0f; // what was last asked for; Value() clamps it
    EventStream<float> onValueChanged_;
};

} // namespace engine
