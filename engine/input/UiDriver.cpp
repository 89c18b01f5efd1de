/*
 * Finds objects by path, plays presses, drags and releases through UiInput under one pointer id,
 * and reads labels, sliders and rectangles back. A drag by hand goes PointerDown, Drag, PointerUp:
 * UiInput drops a move or release whose id is not down.
 */
#include "engine/input/UiDriver.h"

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace engine
{

UiInput* UiDriver::Input() const
{
    UiInput* input = world_.GetSystem<UiInput>();
    if (!input)
    {
        Log::Write("UiDriver: the world has no UiInput; call engine::AddUiSystems(world) first");
    }
    return input;
}

bool UiDriver::Click(std::string_view path)
{
    UiInput* input = Input();
    if (!input)
    {
        return false;
    }
    SceneObject* target = world_.FindByPath(path);
    if (!target)
    {
        Log::Format("UiDriver: no object at \"{}\" to click", path);
        return false;
    }
    // Fails without a log line, unlike a path that names nothing.
    if (!target->ActiveInHierarchy())
    {
        return false;
    }
    const RectTransform* rect = target->GetComponent<RectTransform>();
    if (!rect)
    {
        Log::Format("UiDriver: \"{}\" has no RectTransform to click", path);
        return false;
    }
    // Must run before the rectangle is read, or the centre could be a stale one and the press land
    // beside the object.
    UiSystem::UpdateLayouts(world_);
    const glm::vec2 centre = rect->ScreenRect().Center();

    int clicks = 0;
    // Declared outside the if block so that it is still subscribed during the press and release
    // below.
    Subscription counting;
    Button* button = target->GetComponent<Button>();
    if (button)
    {
        counting = button->OnClick().Subscribe([&clicks] { ++clicks; });
    }
    // LastClicked alone could still name this object from an earlier click; a changed count shows
    // that this press was the one that clicked.
    const uint64_t clicksBefore = input->ClickCount();
    input->PointerDown(centre, pointerId_);
    input->PointerUp(centre, pointerId_);
    // Only tested for null here, since a click handler may have destroyed the button.
    if (button)
    {
        return clicks > 0;
    }
    // Any other click handler: the click must have reached this very object. The raw
    // pointer is only compared, never followed, so a handler that destroyed it is fine.
    return input->ClickCount() != clicksBefore && input->LastClicked().Raw() == target;
}

void UiDriver::PointerDown(float x, float y)
{
    if (UiInput* input = Input())
    {
        UiSystem::UpdateLayouts(world_);
        input->PointerDown({x, y}, pointerId_);
    }
}

void UiDriver::Drag(float x, float y)
{
    if (UiInput* input = Input())
    {
        // No layout update is needed: a move goes to the drag handler chosen at the press, without
        // a new hit test.
        input->PointerMove({x, y}, pointerId_);
    }
}

void UiDriver::PointerUp(float x, float y)
{
    if (UiInput* input = Input())
    {
        input->PointerUp({x, y}, pointerId_);
    }
}

bool UiDriver::SetJoystick(float horizontal, float vertical)
{
    Joystick* joystick = world_.FindFirst<Joystick>();
    if (!joystick)
    {
        return false;
    }
    // True means only that the axes were stored; a finger holding the stick still takes precedence
    // over them.
    joystick->SetAxes(horizontal, vertical);
    return true;
}

std::optional<std::string> UiDriver::LabelText(std::string_view path) const
{
    const SceneObject* object = world_.FindByPath(path);
    const TextLabel* label = object ? object->GetComponent<TextLabel>() : nullptr;
    // A missing object and an object without a label give the same empty result.
    if (!label)
    {
        return std::nullopt;
    }
    return label->PlainText();
}

std::optional<float> UiDriver::SliderValue(std::string_view path) const
{
    const SceneObject* object = world_.FindByPath(path);
    const Slider* slider = object ? object->GetComponent<Slider>() : nullptr;
    if (!slider)
    {
        return std::nullopt;
    }
    return slider->Value();
}

bool UiDriver::IsActive(std::string_view path) const
{
    const SceneObject* object = world_.FindByPath(path);
    return object && object->ActiveInHierarchy();
}

std::optional<UiRect> UiDriver::ScreenRect(std::string_view path) const
{
    const SceneObject* object = world_.FindByPath(path);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect)
    {
        return std::nullopt;
    }
    // The method is const, but the world it refers to is not, so asking for a rectangle can still
    // update layouts.
    UiSystem::UpdateLayouts(world_);
    return rect->ScreenRect();
}

} // namespace engine
