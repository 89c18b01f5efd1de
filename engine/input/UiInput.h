#pragma once
// Pointer, keyboard and controller input for the UI. The front end turns SDL2
// events into these calls (mouse: pointer 0; touches: their finger ids); tests
// and bots call them too, through UiDriver or directly.
//
// Routing, per pointer (see PointerHandlers.h): a press hit-tests the UI
// (UiSystem::HitTest: the top-most active object that catches the pointer) and
// picks, for each event kind, the first active enabled handler on the hit object
// or its nearest ancestor. Those handlers are kept (as weak handles) until the
// release; a handler that is destroyed, disabled or deactivated meanwhile simply
// gets nothing more. A press that hits nothing, or hits something with no handler
// for an event kind, delivers none of that kind: what covers a widget blocks it.
//
// A click needs the release to hit the same click handler as the press, and is
// cancelled once the pointer has moved more than dragThreshold pixels from where
// it went down while a drag handler is taking the drag (so swiping a page view
// never presses the button under the finger).
//
// This is the game's input boundary: every call below that changes what the game
// sees is published on Delivered() as it arrives, which is what a recording keeps
// and a replay gives back. A press brings the layout up to date before it hit-tests,
// so where it lands depends only on the world and the event, not on who sent it.
#include "engine/core/EventStream.h"
#include "engine/input/BackHandlers.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <map>

namespace engine
{

class World;
class SceneObject;
class Component;

class UiInput : public WorldSystem
{
  public:
    explicit UiInput(World& world) : world_(world) {}

    void PointerDown(glm::vec2 screen, int pointerId = 0);
    // A move of a pointer that is not down is ignored (no hover in this game).
    void PointerMove(glm::vec2 screen, int pointerId = 0);
    void PointerUp(glm::vec2 screen, int pointerId = 0);
    // Ends every held pointer where it is, as releases that click nothing (focus lost).
    void CancelAllPointers();

    // The player has looked away: the window lost the focus, or the page was hidden. Held pointers
    // and keys end (they would stay held for good), then the listeners hear of it (a match pauses).
    // Any front end calls this, so a recording holds it and a replay gives it back.
    void FocusLost();
    const EventStream<>& FocusLosses() const { return focusLosses_; }
    // The app is about to close (the window's close button, the page going away): the listeners
    // settle what must not be lost (a match under way counts as lost and is saved). The front end
    // runs one more frame after it, so what they stored is written and a recording ends with it.
    void Closing();
    const EventStream<>& Closings() const { return closings_; }
    bool IsPointerDown(int pointerId = 0) const { return pointers_.contains(pointerId); }

    // The mouse wheel or a touchpad's scroll at `screen`: `delta` in screen pixels, the way a drag
    // moves content (+y: the content moves down, showing what is above). Reaches the scroll
    // handler at or above what a press there would hit.
    void Scroll(glm::vec2 screen, glm::vec2 delta);

    const Keyboard& Keys() const { return keyboard_; }
    void SetKeyDown(Key key, bool down);
    void ReleaseAllKeys();

    // The game controller's left stick, -1..1 per axis, +y up; the front end fills it from SDL2.
    void SetControllerStick(glm::vec2 axes);
    glm::vec2 ControllerStick() const { return controllerStick_; }

    // Space, Enter or a controller's A: a tap at the centre of the first default
    // button (scene order) that is active, interactable and in plain sight there.
    // A button something covers (a popup over the screen) is left alone, and so
    // is whatever covers it. A button that has only just come into sight
    // (Button::TakesKeys) takes nothing, and nothing else does in its place.
    // True when a button was pressed.
    bool PressDefaultButton();
    // A key's press as the front end makes it: held down, and for Space and Enter the default
    // button, for Escape the back key. False only when Escape found nowhere to go back to.
    // (The key's release is SetKeyDown(key, false).)
    bool PressKey(Key key);

    // The back key (Escape, a controller's B or Back, Android back). The topmost live back
    // handler takes it (see BackHandlers.h); when none does, the back action runs. Returns
    // whether it went somewhere; false means there is nowhere to go back to and the app may
    // close. The action is GoHome unless the front end sets another.
    bool Back();
    void SetBackAction(std::function<bool(World&)> action) { backAction_ = std::move(action); }
    // A handler for the back key that lives as long as `owner` and is asked only while the owner
    // is active and enabled; it returns true when it took the press.
    void AddBackHandler(Component& owner, BackHandlers::Handler handler)
    {
        backHandlers_.Add(owner, std::move(handler));
    }
    const BackHandlers& BackHandlerList() const { return backHandlers_; }

    // The game asks to close (a "quit?" popup's yes). The front end ends its loop at the end of
    // the frame that asked; a headless run ignores it.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Home (the build list's second scene, the one after start-up) from any other scene;
    // false from home itself.
    static bool GoHome(World& world);

    // Each input as it reaches the game, in order (see InputEvent). The on-screen stick
    // publishes the axes set on it here too, and the front end the screen's size.
    const EventStream<InputEvent>& Delivered() const { return delivered_; }
    void Publish(const InputEvent& event)
    {
        if (IsObserved())
        {
            delivered_.Publish(event);
        }
    }
    // Whether anyone listens (a recorder): publishers may skip building an event otherwise.
    bool IsObserved() const { return delivered_.SubscriberCount() > 0; }

    // The object whose click handler took the most recent click (empty if none yet).
    const Ref<SceneObject>& LastClicked() const { return lastClicked_; }
    // Clicks delivered so far, to tell a new click from an old one on the same object.
    uint64_t ClickCount() const { return clickCount_; }

    // Screen pixels a pointer may move before a drag cancels its click.
    float dragThreshold = 12.0f;

  private:
    template <class H> struct Target
    {
        Ref<H> handler;
        Ref<Component> component;
        H* Live() const;
    };
    struct Pointer
    {
        glm::vec2 press{0.0f};
        glm::vec2 last{0.0f};
        Target<IPointerDownHandler> down;
        Target<IPointerUpHandler> up;
        Target<IDragHandler> drag;
        Target<IPointerClickHandler> click;
        bool dragging = false;
        bool clickCancelled = false;
    };
    template <class H> static Target<H> FindHandler(SceneObject* hit);
    void Release(int pointerId, glm::vec2 screen, bool allowClick);

    World& world_;
    std::map<int, Pointer> pointers_;
    Keyboard keyboard_;
    glm::vec2 controllerStick_{0.0f};
    Ref<SceneObject> lastClicked_;
    uint64_t clickCount_ = 0;
    std::function<bool(World&)> backAction_;
    BackHandlers backHandlers_;
    bool quitRequested_ = false;
    EventStream<InputEvent> delivered_;
    EventStream<> focusLosses_;
    EventStream<> closings_;
};

} // namespace engine
