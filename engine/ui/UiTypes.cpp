/*
 * Ties the names used in scene files to UI component classes and their members, and gives a world
 * its two UI systems. RegisterUiTypes fills the process-wide TypeRegistry through chained Field
 * calls, with one template shared by the two layout classes. AddUiSystems works on a single world
 * instead. Neither function calls the other, so a program that needs both the types and the
 * systems has to call both.
 */
#include "engine/ui/UiTypes.h"

#include "engine/input/Joystick.h"
#include "engine/input/UiInput.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/PressOnBack.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"

namespace engine
{

namespace
{
// Gives both layouts the same six keys, so a field added here reaches the two of them at once. The
// `template` keyword before Field is required because the builder's type depends on T; without it
// the `<` would be parsed as less-than.
template <class T> void RegisterLayoutGroup(TypeRegistry& registry, const char* name)
{
    // The fields live on the shared base; naming the value type lets each member
    // pointer convert to one on T.
    registry.Component<T>(name)
        .template Field<float>("spacing", &T::spacing)
        .template Field<glm::vec4>("padding", &T::padding)
        .template Field<UiAlignment>("childAlignment", &T::childAlignment)
        .template Field<bool>("controlChildWidth", &T::controlChildWidth)
        .template Field<bool>("controlChildHeight", &T::controlChildHeight)
        .template Field<bool>("fitContent", &T::fitContent);
}
} // namespace

void RegisterUiTypes()
{
    // The registry is global, so the registration serves every world in the process, unlike
    // AddUiSystems.
    TypeRegistry& registry = TypeRegistry::Global();
    // The strings are what files contain, the member pointers what the code uses: renaming a
    // member only needs its pointer updated, while changing a string stops existing files from
    // matching.
    registry.Component<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("match", &Canvas::match)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("worldUnitsPerPixel", &Canvas::worldUnitsPerPixel);
    registry.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
    registry.Component<Image>("Image")
        .Field("picture", &Image::picture)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
    registry.Component<TextLabel>("TextLabel")
        .Field("text", &TextLabel::text)
        .Field("color", &TextLabel::color)
        .Field("fontSize", &TextLabel::fontSize)
        .Field("alignment", &TextLabel::alignment)
        .Field("raycastTarget", &TextLabel::raycastTarget)
        .Field("shrinkToFit", &TextLabel::shrinkToFit);
    // Registered without fields: a file can attach it by name but has nothing to set on it.
    registry.Component<PressOnBack>("PressOnBack");
    registry.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("defaultButton", &Button::defaultButton)
        .Field("keyGuardSeconds", &Button::keyGuardSeconds);
    // The keys differ from the member names here; "value" in particular is stored in requested_.
    registry.Component<Slider>("Slider")
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::requested_)
        .Field("interactable", &Slider::interactable);
    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    RegisterLayoutGroup<VerticalLayout>(registry, "VerticalLayout");
    RegisterLayoutGroup<HorizontalLayout>(registry, "HorizontalLayout");
    registry.Component<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical);
    // Joystick is declared with the input code, yet its registration belongs to this call.
    registry.Component<Joystick>("Joystick")
        .Field("radius", &Joystick::radius)
        .Field("controllerDeadZone", &Joystick::controllerDeadZone)
        .Field("useKeyboard", &Joystick::useKeyboard)
        .Field("useController", &Joystick::useController);
    registry.Component<PageView>("PageView")
        .Field("content", &PageView::content)
        .Field("tabs", &PageView::tabs)
        .Field("swipeThreshold", &PageView::swipeThreshold)
        .Field("snapDuration", &PageView::snapDuration);
}

// The two systems are checked separately, so a world that already has a UiSystem but no UiInput
// gains just the missing one, and a repeated call adds nothing. When both are missing, UiSystem is
// added first.
void AddUiSystems(World& world)
{
    if (!world.GetSystem<UiSystem>())
    {
        world.AddSystem<UiSystem>(world);
    }
    if (!world.GetSystem<UiInput>())
    {
        world.AddSystem<UiInput>(world);
    }
}

} // namespace engine
