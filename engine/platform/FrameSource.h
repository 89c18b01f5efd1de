#pragma once
// What a front end gives the frame loop (engine/render/FrameLoop.h), the one
// thing that differs between the desktop window (SDL2) and the browser page:
// each frame's input, handed to the world's UiInput before the frame runs,
// the size in pixels to draw at, and the showing of what was drawn. Keys a
// front end keeps for itself (back, fullscreen, a screenshot, closing) come
// back as requests, so the loop acts on them the same way everywhere.
#include <glm/glm.hpp>

namespace engine
{

class World;

struct FrontEndRequests
{
    bool quit = false;
    bool back = false;
    bool toggleFullscreen = false;
    bool screenshot = false;
};

class FrameSource
{
  public:
    virtual ~FrameSource() = default;

    // Everything that arrived since the last frame, into the world's input.
    virtual void PollInput(World& world, FrontEndRequests& requests) = 0;
    // The drawable area in pixels, the space the UI is laid out in.
    virtual glm::ivec2 DrawableSize() const = 0;
    // Shows the frame just drawn on the default framebuffer.
    virtual void Present() = 0;
    virtual void ToggleFullscreen() {}
};

} // namespace engine
