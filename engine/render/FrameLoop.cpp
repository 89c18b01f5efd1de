/*
 * Runs one frame at a time: takes input and requests from the source, steps the world, renders it
 * and presents the result. Frame returns false when the loop should end, whether through a quit
 * request, an unhandled back or the game's own wish to leave.
 */
#include "engine/render/FrameLoop.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"

#include <ctime>
#include <string>
#include <utility>

namespace engine
{
namespace
{

// Stamped to the second in local time, so two shots within one second share a name.
std::string ScreenshotName()
{
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return std::string("starbadge-") + stamp + ".png";
}

} // namespace

FrameLoop::FrameLoop(World& world, FrameSource& source, std::function<bool(World&)> onBack)
    : world_(world), source_(source), onBack_(std::move(onBack))
{
    if (UiInput* ui = world_.GetSystem<UiInput>(); ui && onBack_)
    {
        ui->SetBackAction(onBack_);
    }
}

bool FrameLoop::Frame()
{
    const glm::ivec2 drawable = source_.DrawableSize();
    FrontEndRequests requests;
    source_.PollInput(world_, requests);
    // Quitting returns at once, with no step or picture; the other ways to stop still finish the
    // frame.
    if (requests.quit)
    {
        return false;
    }
    if (requests.toggleFullscreen)
    {
        source_.ToggleFullscreen();
    }
    bool running = true;
    if (requests.back)
    {
        // Through the input boundary, so a recording of the run holds it too.
        UiInput* ui = world_.GetSystem<UiInput>();
        // Without a UiInput the loop calls onBack_ itself, or GoHome if none was given.
        const bool handled = ui ? ui->Back() : onBack_ ? onBack_(world_) : UiInput::GoHome(world_);
        running = handled;
    }
    Renderer::SetScreenSize(world_, drawable);
    world_.Step();
    // The game itself can ask to leave (the lobby's quit popup).
    if (const UiInput* ui = world_.GetSystem<UiInput>(); ui && ui->QuitRequested())
    {
        running = false;
    }
    renderer_.Render(world_, drawable);
    if (requests.screenshot)
    {
        // The result is ignored: a failed screenshot is logged and the game goes on.
        WriteScreenshot(renderer_.ReadPixels(), ScreenshotName());
    }
    renderer_.BlitToScreen(drawable);
    source_.Present();
    return running;
}

bool FrameLoop::WriteScreenshot(const RgbaImage& image, const std::filesystem::path& file)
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

} // namespace engine
