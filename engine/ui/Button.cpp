/*
 * Pointer clicks and key presses both publish one click stream, behind an interactability test
 * made at the event itself, so locking the button between press and release stops the click.
 */
#include "engine/ui/Button.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine
{

bool Button::IsInteractable() const
{
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Object());
}

void Button::OnEnabled()
{
    shownAt_ = GetWorld().Time().UnscaledNow();
}

bool Button::TakesKeys() const
{
    // Shown at 10.0 with a 0.5 guard, it takes keys from 10.5.
    return IsInteractable() && GetWorld().Time().UnscaledNow() - shownAt_ >= keyGuardSeconds;
}

bool Button::PressByKey()
{
    if (!TakesKeys())
    {
        return false;
    }
    onClick_.Publish();
    return true;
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
