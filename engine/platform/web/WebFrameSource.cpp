/*
 * Gathers the browser's input in a queue and replays it to the world's UiInput once a frame.
 * Emscripten calls the free functions below between frames with the WebFrameSource as user data;
 * they convert positions to canvas pixels and only append events, without touching the world.
 * PollInput then refreshes the canvas size, takes the queue and plays it back in arrival order, so
 * a tap that starts and ends between two frames still arrives as a press and a release. The
 * callbacks hold a raw pointer to the object, which must stay in place until its destructor
 * removes them.
 */
#include "engine/platform/web/WebFrameSource.h"

#include "engine/input/UiInput.h"
#include "engine/scene/World.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace engine
{
namespace
{

// Compares the DOM's code, which names the key's place on the board whatever the layout: the WASD
// block stays in the same spot on a French keyboard, where those keys print ZQSD.
std::optional<Key> KeyOf(std::string_view code)
{
    static constexpr std::pair<std::string_view, Key> kKeys[] = {
        {"KeyW", Key::W},       {"KeyA", Key::A},         {"KeyS", Key::S},         {"KeyD", Key::D},
        {"ArrowUp", Key::Up},   {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"Space", Key::Space},  {"Enter", Key::Enter},    {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},
    };
    for (const auto& [name, key] : kKeys)
    {
        if (code == name)
        {
            return key;
        }
    }
    return std::nullopt;
}

WebFrameSource& SourceOf(void* user)
{
    return *static_cast<WebFrameSource*>(user);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user)
{
    WebFrameSource& source = SourceOf(user);
    using Kind = WebFrameSource::Event::Kind;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
    {
        // The browser took the touches (a system gesture): nothing they were pressing is clicked.
        source.Queue({.kind = Kind::CancelPointers});
        return EM_TRUE;
    }
    const Kind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Kind::PointerDown
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Kind::PointerMove
                                                           : Kind::PointerUp;
    for (int i = 0; i < event->numTouches; ++i)
    {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers that merely rest on the screen. Without this test a second
        // finger landing would press the first one again.
        if (!touch.isChanged)
        {
            continue;
        }
        const glm::vec2 position = glm::vec2(touch.targetX, touch.targetY) * source.PixelScale();
        // Identifiers are small and reused once a finger lifts; 0 belongs to the mouse.
        source.Queue({.kind = kind, .position = position, .pointer = 1 + static_cast<int>(touch.identifier)});
    }
    // Taken: no scrolling, zooming, long-press menu, or mouse events copied from the touch.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user)
{
    WebFrameSource& source = SourceOf(user);
    using Kind = WebFrameSource::Event::Kind;
    const glm::vec2 position = glm::vec2(event->targetX, event->targetY) * source.PixelScale();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0)
    {
        // Set here rather than in PollInput, so a move arriving before the next frame already
        // counts as part of the drag.
        source.mouseDown = true;
        source.Queue({.kind = Kind::PointerDown, .position = position, .pointer = 0});
    }
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && source.mouseDown)
    {
        source.Queue({.kind = Kind::PointerMove, .position = position, .pointer = 0});
    }
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0 && source.mouseDown)
    {
        source.mouseDown = false;
        source.Queue({.kind = Kind::PointerUp, .position = position, .pointer = 0});
    }
    return EM_TRUE;
}

// Converts the wheel's unit to CSS pixels and then to canvas pixels. A turn of 3 lines down at a
// scale of 2 gives 3 * 60 * 2 = 360, negated to -360 so that the content moves up.
EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* event, void* user)
{
    WebFrameSource& source = SourceOf(user);
    // Lines and pages are rare (most wheels and every touchpad report pixels); a line is taken as
    // the desktop's wheel step.
    const double unit = event->deltaMode == DOM_DELTA_PIXEL ? 1.0 : event->deltaMode == DOM_DELTA_LINE ? 60.0 : 600.0;
    const glm::vec2 position = glm::vec2(event->mouse.targetX, event->mouse.targetY) * source.PixelScale();
    // The browser's +y scrolls down (the content goes up); the game's delta moves the content.
    const glm::vec2 delta = -glm::vec2(event->deltaX, event->deltaY) * static_cast<float>(unit) * source.PixelScale();
    source.Queue({.kind = WebFrameSource::Event::Kind::Scroll, .position = position, .delta = delta});
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user)
{
    WebFrameSource& source = SourceOf(user);
    using Kind = WebFrameSource::Event::Kind;
    const std::string_view code(event->code);
    const std::optional<Key> key = KeyOf(code);
    if (!key)
    {
        return EM_FALSE; // the browser's own keys (reload, developer tools) stay the browser's
    }
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Auto-repeat must not go back or press the button again; the key state below still receives
    // the repeats.
    if (down && !event->repeat)
    {
        if (*key == Key::Escape)
        {
            // Queued as an event of its own because PollInput turns it into a request for the
            // loop, while the KeyDown that follows goes to UiInput.
            source.Queue({.kind = Kind::Back});
        }
        if (*key == Key::Space || *key == Key::Enter)
        {
            source.Queue({.kind = Kind::DefaultButton});
        }
    }
    source.Queue({.kind = down ? Kind::KeyDown : Kind::KeyUp, .key = static_cast<int>(*key)});
    return EM_TRUE; // the arrows and Space would scroll the page
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* user)
{
    if (event->hidden)
    {
        // Browsers hold back animation frames in a hidden tab, so this may be handled only once
        // the page is shown again. Switching tabs can also raise a blur, so the hidden action has
        // to tolerate running twice.
        SourceOf(user).Queue({.kind = WebFrameSource::Event::Kind::Hidden});
    }
    return EM_FALSE;
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* user)
{
    SourceOf(user).Queue({.kind = WebFrameSource::Event::Kind::Hidden});
    return EM_FALSE;
}

} // namespace

// Sizes the canvas last, so scale_ is already right when the first event is converted. Keys are
// listened for on the window because a canvas does not take keyboard focus by itself.
WebFrameSource::WebFrameSource(std::string canvas) : canvas_(std::move(canvas))
{
    const char* target = canvas_.c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to the drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(target, this, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
    UpdateSize();
}

WebFrameSource::~WebFrameSource()
{
    // Removes every listener registered through Emscripten's HTML5 interface, including ones set
    // elsewhere in the program. Afterwards no callback can reach this object.
    emscripten_html5_remove_all_event_listeners();
}

void WebFrameSource::UpdateSize()
{
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    // While the canvas has no layout size the last good size and scale stay, at first 540x960 and
    // 1, so the division below never meets a zero.
    if (emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth <= 0.0 || cssHeight <= 0.0)
    {
        return;
    }
    // Zooming the page out can push the ratio under 1; the canvas still keeps at least one pixel
    // per CSS pixel.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
    const glm::ivec2 pixels(static_cast<int>(std::lround(cssWidth * ratio)),
                            static_cast<int>(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it and reallocates its buffer even when the numbers are the
    // same, so this happens only on a real change.
    if (pixels != size_)
    {
        emscripten_set_canvas_element_size(canvas_.c_str(), pixels.x, pixels.y);
        size_ = pixels;
    }
    // Taken from the rounded size, not from the ratio, so the canvas's far edge maps exactly to
    // size_. A width of 411.4 at 2.625 is 1079.925, rounded to 1080, which makes the scale about
    // 2.6252.
    scale_ = glm::vec2(size_) / glm::vec2(static_cast<float>(cssWidth), static_cast<float>(cssHeight));
}

void WebFrameSource::PollInput(World& world, FrontEndRequests& requests)
{
    UpdateSize();
    UiInput* input = world.GetSystem<UiInput>();
    std::vector<Event> events;
    // Swapping empties the queue before anything is handled; an event queued by a handler waits
    // for the next frame instead of disturbing this loop.
    events.swap(events_);
    for (const Event& event : events)
    {
        using Kind = Event::Kind;
        // Back is a request to the loop and works without a UiInput; the other events are dropped
        // when there is none, the hidden action included.
        if (event.kind == Kind::Back)
        {
            requests.back = true;
            continue;
        }
        if (!input)
        {
            continue;
        }
        switch (event.kind)
        {
        case Kind::PointerDown:
            input->PointerDown(event.position, event.pointer);
            break;
        case Kind::PointerMove:
            input->PointerMove(event.position, event.pointer);
            break;
        case Kind::PointerUp:
            input->PointerUp(event.position, event.pointer);
            break;
        case Kind::CancelPointers:
            input->CancelAllPointers();
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            // Undoes the cast to int made in OnKey; key means something only for these two kinds.
            input->SetKeyDown(static_cast<Key>(event.key), event.kind == Kind::KeyDown);
            break;
        case Kind::DefaultButton:
            input->PressDefaultButton();
            break;
        case Kind::Scroll:
            input->Scroll(event.position, event.delta);
            break;
        case Kind::Hidden:
            // As the desktop window's focus lost: held fingers and keys end, a match pauses.
            input->FocusLost();
            // The button may be released while the page is away. Clearing this keeps later moves
            // from dragging a pointer that FocusLost has already ended.
            mouseDown = false;
            if (onHidden_)
            {
                onHidden_(world);
            }
            break;
        // Dealt with before the switch; listed so that the switch covers every kind.
        case Kind::Back:
            break;
        }
    }
}

} // namespace engine
