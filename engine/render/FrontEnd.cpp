#include "engine/render/FrontEnd.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine
{
namespace
{

// The desktop window as the frame loop sees it.
class SdlFrameSource final : public FrameSource
{
  public:
    explicit SdlFrameSource(Window& window) : window_(window) {}

    void PollInput(World& world, FrontEndRequests& requests) override
    {
        input_.SetSizes(window_.Size(), window_.DrawableSize());
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            input_.Handle(world, event, requests);
        }
        input_.Poll(world);
    }
    glm::ivec2 DrawableSize() const override { return window_.DrawableSize(); }
    void Present() override { window_.Present(); }
    void ToggleFullscreen() override { window_.ToggleFullscreen(); }

  private:
    Window& window_;
    SdlInput input_;
};

} // namespace

int RunScreenshot(World& world, const std::filesystem::path& file, int frames, const FrontEndOptions& options)
{
    Window::PreferOffscreenWithoutDisplay();
    std::string error;
    std::unique_ptr<Window> window =
        Window::Open(WindowSettings{.width = options.width, .height = options.height, .hidden = true}, error);
    if (!window)
    {
        Log::Write("Cannot take a screenshot: " + error);
        return 1;
    }
    const glm::ivec2 size(options.width, options.height);
    int status = 1;
    {
        Renderer renderer;
        // The game runs its frames on the screen it will be pictured on.
        Renderer::SetScreenSize(world, size);
        world.RunFrames(std::max(frames, 0));
        renderer.Render(world, size);
        status = FrameLoop::WriteScreenshot(renderer.ReadPixels(), file) ? 0 : 1;
    }
    return status;
}

int RunWindow(World& world, const FrontEndOptions& options)
{
    std::string error;
    std::unique_ptr<Window> window =
        Window::Open(WindowSettings{.width = options.width, .height = options.height}, error);
    if (!window)
    {
        Log::Write("Cannot open the game window: " + error);
        return 1;
    }
    {
        SdlFrameSource source(*window);
        FrameLoop loop(world, source, options.onBack);
        const bool vsync = FramePacer::WantsVsync(options.fps) && window->SetVsync(true);
        FramePacer pacer(options.fps, vsync, window->RefreshRate());
        Log::Write("Frames are " + pacer.Describe());
        while (loop.Frame())
        {
            pacer.FrameDone();
        }
        // However the loop ended, the game hears of it and gets one more frame to store what it must
        // (a match under way is lost and saved); a recording ends with that frame.
        if (UiInput* ui = world.GetSystem<UiInput>())
        {
            ui->Closing();
            world.Step();
        }
    }
    return 0;
}

} // namespace engine
