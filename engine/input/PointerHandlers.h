#pragma once
// What a UI component implements to hear the pointer (a finger or the mouse).
// UiInput hit-tests the top-most UI object under a press and hands each kind of
// event to the first active, enabled component that implements its interface on
// that object or, failing that, on its nearest ancestor: so a press on a button's
// label reaches the button, and a drag on that button reaches the page view
// around it. Everything after the press goes to the same handlers:
//   down   IPointerDownHandler     at the press
//   drag   IDragHandler            OnBeginDrag at the first move, OnDrag every move,
//                                  OnEndDrag at the release (only if it began)
//   up     IPointerUpHandler       at the release, wherever the pointer is then
//   click  IPointerClickHandler    at the release, if the release hits the same
//                                  handler and the pointer did not wander off into a drag
// A scroll (the mouse wheel, a touchpad's two fingers) is no press: it goes to the
// IScrollHandler at or above what is under the pointer at that moment.
// The interfaces live together here: each is one or two functions.
#include <glm/vec2.hpp>

namespace engine
{

struct PointerEvent
{
    int pointerId = 0;
    glm::vec2 position{0.0f};      // screen pixels, origin top-left, y down
    glm::vec2 delta{0.0f};         // movement since the previous event of this pointer
    glm::vec2 pressPosition{0.0f}; // where the pointer went down
};

class IPointerDownHandler
{
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpHandler
{
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class IPointerClickHandler
{
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class IDragHandler
{
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

// `delta`: screen pixels the content under the pointer should move, as a drag of that much would
// move it (a wheel turned away from the player, up, moves the content down, +y).
class IScrollHandler
{
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(glm::vec2 position, glm::vec2 delta) = 0;
};

} // namespace engine
