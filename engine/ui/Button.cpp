/*
 * Checks IsInteractable anew for each press and click, so a button locked between the press and
 * the click publishes nothing.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine
{

bool Button::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

void Button::OnPointerDown(const PointerEvent&)
{
    pressed_ = IsInteractable();
}

void Button::OnPointerUp(const PointerEvent&)
{
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&)
{
    if (IsInteractable())
    {
        onClick_.Publish();
    }
}

} // namespace engine
