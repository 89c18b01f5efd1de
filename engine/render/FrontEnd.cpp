/*
 * Opens a window, runs the world in it and turns failures into exit statuses, either for one
 * picture or for interactive play. In both, the window outlives the renderer, whose GL objects
 * need its context. Interactive play passes events and polled input to the world, steps it,
 * renders, presents and then lets the pacer wait. Ending the loop still leads through the closing
 * step below it.
 */
#include "engine/render/FrontEnd.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <SDL.h>

#include <ctime>
#include <memory>
#include <string>

namespace engine
{
namespace
{

// Local time down to the second; the stamp takes 15 characters and a terminator, well within the
// buffer. The name has no directory, so the file lands in the working directory.
std::string ScreenshotName()
{
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::string("starbadge-") + stamp + ".png";
}

// Logs either outcome itself, so the interactive loop can ignore the result while RunScreenshot
// turns it into the exit status.
bool WriteImage(const RgbaImage& image, const std::filesystem::path& file)
{
    std::string error;
    if (!image.WritePng(file, error))
    {
        Log::Write("Screenshot failed: " + error);
        return false;
    }
    Log::Write("Screenshot written to " + file.string());
    return true;
}

} // namespace

int RunScreenshot(World& world, const std::filesystem::path& file, int frames, const FrontEndOptions& options)
{
    // Must come before the window opens, because SDL settles on its video driver when video
    // starts.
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
        // A negative count runs no frames; the world is then pictured as it stands.
        world.RunFrames(std::max(frames, 0));
        renderer.Render(world, size);
        status = WriteImage(renderer.ReadPixels(), file) ? 0 : 1;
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
        Renderer renderer;
        SdlInput input;
        // With a cap asked for, the && stops before SetVsync, so the pacer gets false and keeps
        // the cap alone.
        const bool vsync = FramePacer::WantsVsync(options.fps) && window->SetVsync(true);
        FramePacer pacer(options.fps, vsync, window->RefreshRate());
        Log::Write("Frames are " + pacer.Describe());
        if (UiInput* ui = world.GetSystem<UiInput>(); ui && options.onBack)
        {
            ui->SetBackAction(options.onBack);
        }
        bool running = true;
        while (running)
        {
            // Read once a pass so that input, step, render and blit agree on the size; a
            // fullscreen toggle further down shows from the next pass.
            const glm::ivec2 drawable = window->DrawableSize();
            input.SetSizes(window->Size(), drawable);
            FrontEndRequests requests;
            SDL_Event event;
            while (SDL_PollEvent(&event))
            {
                input.Handle(world, event, requests);
            }
            input.Poll(world);
            // Leaves before the step and the render; the closing code after the loop still runs.
            if (requests.quit)
            {
                break;
            }
            if (requests.toggleFullscreen)
            {
                window->ToggleFullscreen();
            }
            if (requests.back)
            {
                // Through the input boundary, so a recording of the run holds it too.
                UiInput* ui = world.GetSystem<UiInput>();
                // UiInput already holds options.onBack as its back action, so the callback is
                // called directly only in a world without UiInput.
                const bool handled = ui                ? ui->Back()
                                     : options.onBack ? options.onBack(world)
                                                      : UiInput::GoHome(world);
                if (!handled)
                {
                    running = false;
                }
            }
            Renderer::SetScreenSize(world, drawable);
            world.Step();
            // Asked after the step, since the game may request quitting during it; this frame is
            // still drawn and presented.
            if (const UiInput* ui = world.GetSystem<UiInput>(); ui && ui->QuitRequested())
            {
                running = false;
            }
            renderer.Render(world, drawable);
            if (requests.screenshot)
            {
                WriteImage(renderer.ReadPixels(), ScreenshotName());
            }
            renderer.BlitToScreen(drawable);
            window->Present();
            pacer.FrameDone();
        }
        // However the loop ended, the game hears of it and gets one more frame to store what it must
        // (a match under way is lost and saved); a recording ends with that frame.
        if (UiInput* ui = world.GetSystem<UiInput>())
        {
            // Closing comes before the step, so that the step can act on it. Nothing is rendered
            // for this last frame.
            ui->Closing();
            world.Step();
        }
    }
    return 0;
}

} // namespace engine
