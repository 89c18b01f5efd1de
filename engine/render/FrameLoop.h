#pragma once
// One pass of the interactive loop, the same for every front end: the
// frame's input from the FrameSource, the keys it asked to act on (back goes
// through UiInput::Back, so a recording holds it too), one World step at the
// drawable size, the render, and the present. The game asking to quit
// (UiInput::QuitRequested) ends the loop after the frame, as an unhandled back does. The desktop calls Frame in a
// loop of its own and paces it; the browser calls it once an animation frame.
// Needs a current OpenGL 3.3 or WebGL 2 context.
#include "engine/platform/FrameSource.h"
#include "engine/render/Renderer.h"

#include <filesystem>
#include <functional>

namespace engine
{

class World;

class FrameLoop
{
  public:
    // `onBack`: what the back key does where the world has no UiInput, or before UiInput's own
    // action; returning true means it handled the key (see FrontEndOptions).
    FrameLoop(World& world, FrameSource& source, std::function<bool(World&)> onBack = {});

    // Runs one frame; false once the player asked to leave (the loop should end).
    bool Frame();

    Renderer& Frames() { return renderer_; }

    // Writes `image` as PNG and logs where (or why not).
    static bool WriteScreenshot(const RgbaImage& image, const std::filesystem::path& file);

  private:
    World& world_;
    FrameSource& source_;
    std::function<bool(World&)> onBack_;
    Renderer renderer_;
};

} // namespace engine
