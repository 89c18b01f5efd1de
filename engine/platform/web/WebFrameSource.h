#pragma once
// The browser page as the frame loop sees it: the canvas's input, read
// through emscripten/html5.h, queued as it arrives and handed to UiInput at
// the start of the next frame, as SDL's events are on the desktop.
//
// Touch is what a phone player expects: each finger is a pointer of its own
// (1 and up; the mouse is 0), positions are in canvas pixels at the device's
// pixel ratio, and every touch is taken from the browser (no scroll, zoom,
// long-press menu or mouse copies of it). Keys are the desktop's (WASD, the
// arrows, Space and Enter, Escape for back), the wheel scrolls as the
// desktop's does. When the tab is hidden or the page loses focus, UiInput
// hears of it as the window's focus lost (held input ends, a match pauses).
//
// The canvas's pixel size follows its size on the page times the device's
// pixel ratio, checked once a frame.
#include "engine/platform/FrameSource.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine
{

class WebFrameSource final : public FrameSource
{
  public:
    // `canvas`: the element's CSS selector ("#canvas").
    explicit WebFrameSource(std::string canvas);
    ~WebFrameSource() override;
    WebFrameSource(const WebFrameSource&) = delete;
    WebFrameSource& operator=(const WebFrameSource&) = delete;

    void PollInput(World& world, FrontEndRequests& requests) override;
    glm::ivec2 DrawableSize() const override { return size_; }
    void Present() override {} // the browser shows the canvas when the animation frame returns

    // Called when the page is hidden or loses focus, after held input is let go.
    void SetOnHidden(std::function<void(World&)> action) { onHidden_ = std::move(action); }

    // What the browser's callbacks queue, in canvas pixels.
    struct Event
    {
        enum class Kind
        {
            PointerDown,
            PointerMove,
            PointerUp,
            CancelPointers,
            KeyDown,
            KeyUp,
            Back,
            DefaultButton,
            Hidden,
            Scroll,
        };
        Kind kind;
        glm::vec2 position{0.0f};
        int pointer = 0;
        int key = 0;
        glm::vec2 delta{0.0f}; // Scroll: how far the content moves, in canvas pixels
    };
    void Queue(const Event& event) { events_.push_back(event); }
    glm::vec2 PixelScale() const { return scale_; }
    bool mouseDown = false;

  private:
    void UpdateSize();

    std::string canvas_;
    glm::ivec2 size_{540, 960};
    glm::vec2 scale_{1.0f};
    std::vector<Event> events_;
    std::function<void(World&)> onHidden_;
};

} // namespace engine
