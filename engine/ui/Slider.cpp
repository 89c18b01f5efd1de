/*
 * Keeps the requested value unclamped and works out the shown one on each read. The setters make
 * their edits inside Change, which publishes only if the shown value differs afterwards. Pointer
 * presses and drags become a fraction of the width and pass through SetNormalizedValue to
 * SetValue.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

float Slider::Value() const
{
    // std::clamp requires minValue_ <= maxValue_, which the setters and OnCreated maintain.
    return std::clamp(requested_, minValue_, maxValue_);
}

float Slider::NormalizedValue() const
{
    const float span = maxValue_ - minValue_;
    return span > 0.0f ? (Value() - minValue_) / span : 0.0f;
}

// Compares clamped values: in a range of 0..10, going from a request of 15 to 20 publishes
// nothing.
template <class F> void Slider::Change(F&& change)
{
    const float before = Value();
    change();
    const float after = Value();
    if (after != before)
    {
        onValueChanged_.Publish(after);
    }
}

void Slider::SetValue(float value)
{
    // NaN would pass through the clamp and, being unequal to itself, look like a change every
    // time.
    if (std::isnan(value))
    {
        return;
    }
    Change([&] { requested_ = value; });
}

void Slider::SetMinValue(float minValue)
{
    if (std::isnan(minValue))
    {
        return;
    }
    Change(
        [&]
        {
            minValue_ = minValue;
            // Moved within the same Change, so subscribers never see a crossed range.
            maxValue_ = std::max(maxValue_, minValue);
        });
}

void Slider::SetMaxValue(float maxValue)
{
    if (std::isnan(maxValue))
    {
        return;
    }
    Change(
        [&]
        {
            maxValue_ = maxValue;
            minValue_ = std::min(minValue_, maxValue);
        });
}

void Slider::SetRange(float minValue, float maxValue)
{
    SetMinValue(minValue);
    // The maximum is applied last and wins if the two cross: SetRange(5, 3) ends as 3..3.
    SetMaxValue(maxValue);
}

void Slider::SetNormalizedValue(float normalized)
{
    SetValue(minValue_ + std::clamp(normalized, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

bool Slider::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

void Slider::OnCreated()
{
    if (minValue_ > maxValue_)
    {
        Log::Format("Slider on \"{}\": minValue {} is above maxValue {}; using {}..{}", Object().Path(),
                    minValue_, maxValue_, minValue_, minValue_);
        // Restores the order Value() depends on, without publishing.
        maxValue_ = minValue_;
    }
}

void Slider::SetFromPointer(const PointerEvent& event)
{
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    if (!rect || !IsInteractable())
    {
        return;
    }
    const UiRect screen = rect->ScreenRect();
    if (screen.width <= 0.0f)
    {
        return;
    }
    // With the left edge at 100 and width 200, a pointer at 150 gives 0.25; a drag beyond either
    // end is clamped by SetNormalizedValue.
    SetNormalizedValue((event.position.x - screen.x) / screen.width);
}

void Slider::OnPointerDown(const PointerEvent& event)
{
    SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event)
{
    SetFromPointer(event);
}

} // namespace engine
