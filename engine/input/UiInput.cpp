/*
 * Routes pointer, wheel and key input to handlers on UI components. A press picks its handlers
 * once and stores them under the pointer's id in pointers_; moves and the release work from that
 * entry, and Release is where it is erased. Handlers are called synchronously and may call back
 * into this class, so after a handler call no reference or iterator into pointers_ can be relied
 * on. The default button is pressed through the same PointerDown and PointerUp, so keys follow the
 * pointer rules too.
 */
#include "engine/input/UiInput.h"

#include "engine/core/HookGuard.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <vector>

namespace engine
{

namespace
{
template <class F> void CallHandler(std::string_view hook, const Component* component, F&& call)
{
    HookGuard::RunOnce(&Component::DescribeForLog, hook, component, std::forward<F>(call));
}
} // namespace

// The handler interface knows nothing of being enabled, so the component is kept beside it and
// asked at each use. An empty target gives null as well, so callers need just this one check.
template <class H> H* UiInput::Target<H>::Live() const
{
    const Component* c = component.Get();
    return c && c->IsActiveAndEnabled() ? handler.Get() : nullptr;
}

// Runs once per handler kind, so one press can pair a button's click handler with the drag handler
// of a panel above it.
template <class H> UiInput::Target<H> UiInput::FindHandler(SceneObject* hit)
{
    for (SceneObject* o = hit; o;
         o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Object() : nullptr)
    {
        for (const auto& c : o->Components())
        {
            // A disabled component does not end the search: a later component or an ancestor may
            // still take the event.
            if (c->IsDestroyed() || !c->IsActiveAndEnabled())
            {
                continue;
            }
            if (H* h = ComponentCast<H>(*c))
            {
                return {Ref<H>(h, c->Anchor()), Ref<Component>(*c)};
            }
        }
    }
    return {};
}

void UiInput::PointerDown(glm::vec2 screen, int pointerId)
{
    // The quiet release below publishes nothing of its own: giving back this same down on a held
    // pointer causes it again.
    Publish({.kind = InputEvent::Kind::PointerDown, .pointer = pointerId, .position = screen});
    if (pointers_.contains(pointerId))
    {
        // A down without its up (a lost SDL event): end the old press quietly first.
        Release(pointerId, pointers_[pointerId].last, false);
    }
    // Laid out now, not at the last late update: a scene loaded at the end of the frame, or a
    // panel a handler just opened, is hit where it is drawn, whoever sends the press.
    UiSystem::UpdateLayouts(world_);
    SceneObject* hit = UiSystem::HitTest(world_, screen);
    Pointer pointer;
    pointer.press = pointer.last = screen;
    if (hit)
    {
        pointer.down = FindHandler<IPointerDownHandler>(hit);
        pointer.up = FindHandler<IPointerUpHandler>(hit);
        pointer.drag = FindHandler<IDragHandler>(hit);
        pointer.click = FindHandler<IPointerClickHandler>(hit);
    }
    // Stored even when nothing was hit, so the pointer counts as down and its release is still
    // published. It is stored before the handler runs, so a handler that ends its own press finds
    // the entry.
    pointers_[pointerId] = pointer;
    if (IPointerDownHandler* down = pointer.down.Live())
    {
        const PointerEvent event{pointerId, screen, glm::vec2(0.0f), screen};
        CallHandler("OnPointerDown", pointer.down.component.Get(), [&] { down->OnPointerDown(event); });
    }
}

void UiInput::PointerMove(glm::vec2 screen, int pointerId)
{
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
    {
        return;
    }
    Publish({.kind = InputEvent::Kind::PointerMove, .pointer = pointerId, .position = screen});
    Pointer& pointer = it->second;
    // Built before last is overwritten, or the delta would be zero. Pressed at x 100 and moved to
    // 105, then 115, the deltas are 5 and 10 while the press position stays 100.
    const PointerEvent event{pointerId, screen, screen - pointer.last, pointer.press};
    pointer.last = screen;
    IDragHandler* drag = pointer.drag.Live();
    // Measured straight from the press, not along the path, and the flag stays set if the pointer
    // comes back. With the default 12, a move of (12, 0) keeps the click and (9, 8), about 12.04,
    // cancels it. Without a live drag handler, distance alone cancels nothing.
    if (drag && glm::length(screen - pointer.press) > dragThreshold)
    {
        pointer.clickCancelled = true;
    }
    if (!drag)
    {
        return;
    }
    // A drag begins on the first move, however short, without waiting for dragThreshold; that
    // first event goes to both OnBeginDrag and OnDrag.
    if (!pointer.dragging)
    {
        // Set before the call, so a move made inside OnBeginDrag does not begin again, and a
        // release made there still sends OnEndDrag.
        pointer.dragging = true;
        CallHandler("OnBeginDrag", pointer.drag.component.Get(), [&] { drag->OnBeginDrag(event); });
        // The handler may have been switched off by its own begin.
        drag = pointers_.contains(pointerId) ? pointers_[pointerId].drag.Live() : nullptr;
        if (!drag)
        {
            return;
        }
    }
    // Looked up again: a begin handler may have ended this press and started another.
    CallHandler("OnDrag", pointers_[pointerId].drag.component.Get(), [&] { drag->OnDrag(event); });
}

void UiInput::PointerUp(glm::vec2 screen, int pointerId)
{
    // After CancelAllPointers the real finger still lifts later; that up ends here, unpublished.
    if (!pointers_.contains(pointerId))
    {
        return;
    }
    Publish({.kind = InputEvent::Kind::PointerUp, .pointer = pointerId, .position = screen});
    Release(pointerId, screen, true);
}

void UiInput::Scroll(glm::vec2 screen, glm::vec2 delta)
{
    if (delta == glm::vec2(0.0f))
    {
        return;
    }
    Publish({.kind = InputEvent::Kind::Scroll, .position = screen, .delta = delta});
    UiSystem::UpdateLayouts(world_);
    // Nothing is captured for scrolling: each event hit-tests afresh and may reach a different
    // handler than the last.
    SceneObject* hit = UiSystem::HitTest(world_, screen);
    const Target<IScrollHandler> target = hit ? FindHandler<IScrollHandler>(hit) : Target<IScrollHandler>{};
    if (IScrollHandler* scroll = target.Live())
    {
        CallHandler("OnScroll", target.component.Get(), [&] { scroll->OnScroll(screen, delta); });
    }
}

void UiInput::CancelAllPointers()
{
    if (pointers_.empty())
    {
        return;
    }
    Publish({.kind = InputEvent::Kind::CancelPointers});
    // Copied out first, because Release erases from the map and its handlers may press again,
    // either of which would upset a loop over pointers_.
    std::vector<std::pair<int, glm::vec2>> held;
    for (const auto& [id, pointer] : pointers_)
    {
        held.emplace_back(id, pointer.last);
    }
    for (const auto& [id, last] : held)
    {
        Release(id, last, false);
    }
}

void UiInput::Release(int pointerId, glm::vec2 screen, bool allowClick)
{
    // Taken out first: a handler below may press again (a bot, a nested driver call).
    Pointer pointer = pointers_[pointerId];
    pointers_.erase(pointerId);
    const PointerEvent event{pointerId, screen, screen - pointer.last, pointer.press};

    // The order is up, end of drag, click. Each target is checked just before its call, so a
    // handler switched off by an earlier one is skipped.
    if (IPointerUpHandler* up = pointer.up.Live())
    {
        CallHandler("OnPointerUp", pointer.up.component.Get(), [&] { up->OnPointerUp(event); });
    }
    if (pointer.dragging)
    {
        if (IDragHandler* drag = pointer.drag.Live())
        {
            CallHandler("OnEndDrag", pointer.drag.component.Get(), [&] { drag->OnEndDrag(event); });
        }
    }
    // Tested after the end of the drag, so a cancelled press still closes a drag it began.
    if (!allowClick || pointer.clickCancelled)
    {
        return;
    }
    IPointerClickHandler* click = pointer.click.Live();
    if (!click)
    {
        return;
    }
    // The handlers above may have moved or opened something, so the release is tested against the
    // layout as it is now.
    UiSystem::UpdateLayouts(world_);
    SceneObject* hit = UiSystem::HitTest(world_, screen);
    Target<IPointerClickHandler> atRelease =
        hit ? FindHandler<IPointerClickHandler>(hit) : Target<IPointerClickHandler>{};
    // Handlers are compared, not hit objects: pressing a button's label and releasing on its icon
    // is still a click.
    if (atRelease.handler.Get() != click)
    {
        return;
    }
    // Noted before the call, so the click handler already sees itself in LastClicked and the new
    // count.
    lastClicked_ = pointer.click.component.Get()->Object().Handle();
    ++clickCount_;
    CallHandler("OnPointerClick", pointer.click.component.Get(), [&] { click->OnPointerClick(event); });
}

bool UiInput::PressDefaultButton()
{
    // The keys' own finger: never one the mouse, a touch or a driver holds.
    constexpr int kKeysPointer = -1;
    UiSystem::UpdateLayouts(world_);
    for (Button* button : world_.FindAll<Button>())
    {
        const RectTransform* rect = button->Object().GetComponent<RectTransform>();
        if (!button->defaultButton || !button->IsInteractable() || !rect)
        {
            continue;
        }
        const glm::vec2 centre = rect->ScreenRect().Center();
        // The button a tap there would reach: the nearest one at or above what the tap hits.
        SceneObject* hit = UiSystem::HitTest(world_, centre);
        // Stops at the nearest Button whatever its state, so another button lying on top blocks
        // this one even if it is disabled.
        while (hit && !hit->GetComponent<Button>())
        {
            const Transform* parent = hit->GetTransform().Parent();
            hit = parent ? &parent->Object() : nullptr;
        }
        if (hit != &button->Object())
        {
            continue;
        }
        if (!button->TakesKeys())
        {
            // Just come up: the key was meant for what was there before. Nothing under it either.
            return false;
        }
        // Both calls use the same point, so no drag starts and the click cannot be cancelled by
        // distance.
        PointerDown(centre, kKeysPointer);
        PointerUp(centre, kKeysPointer);
        return true;
    }
    return false;
}

bool UiInput::PressKey(Key key)
{
    // Read before the key is set: a repeat of a held key must not press the button or go back
    // again.
    const bool wasDown = keyboard_.IsDown(key);
    SetKeyDown(key, true);
    if (wasDown)
    {
        return true;
    }
    if (key == Key::Space || key == Key::Enter)
    {
        PressDefaultButton();
    }
    return key == Key::Escape ? Back() : true;
}

void UiInput::SetKeyDown(Key key, bool down)
{
    if (keyboard_.IsDown(key) != down)
    {
        Publish({.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, .key = key});
    }
    keyboard_.SetKeyDown(key, down);
}

void UiInput::ReleaseAllKeys()
{
    // One event stands for all keys, with no KeyUp for each, and is sent even when none is held.
    Publish({.kind = InputEvent::Kind::ReleaseKeys});
    keyboard_.ReleaseAll();
}

void UiInput::SetControllerStick(glm::vec2 axes)
{
    // The front end sets it every frame a controller is plugged in; only a change is news.
    if (axes != controllerStick_)
    {
        Publish({.kind = InputEvent::Kind::ControllerStick, .position = axes});
    }
    controllerStick_ = axes;
}

void UiInput::FocusLost()
{
    // With a finger held, Delivered gets CancelPointers, ReleaseKeys, then FocusLost; with none
    // held, the first is left out.
    CancelAllPointers();
    ReleaseAllKeys();
    Publish({.kind = InputEvent::Kind::FocusLost});
    focusLosses_.Publish();
}

void UiInput::Closing()
{
    Publish({.kind = InputEvent::Kind::Closing});
    closings_.Publish();
}

bool UiInput::Back()
{
    Publish({.kind = InputEvent::Kind::Back});
    if (backHandlers_.Dispatch(world_))
    {
        return true;
    }
    return backAction_ ? backAction_(world_) : GoHome(world_);
}

bool UiInput::GoHome(World& world)
{
    const std::vector<std::string>& build = world.BuildList();
    // With one scene in the list home is 0; with three it is 1, so Back from scene 0 loads scene
    // 1.
    const int home = build.size() >= 2 ? 1 : 0;
    const Scene* active = world.ActiveScene();
    if (build.empty() || !active || active->BuildIndex() == home)
    {
        return false;
    }
    world.LoadSceneAsync(home);
    return true;
}

} // namespace engine
