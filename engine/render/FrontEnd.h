#pragma once
// The app's two ways of showing the game.
//
// RunWindow: the interactive loop. Each pass polls SDL input into the world,
// steps it once (real time, or the world's fixed frame when it is
// deterministic), renders at the window's drawable size and presents. Escape
// goes back through UiInput::Back: to the topmost back handler a scene has
// registered, else to the home scene (the build list's second scene, the one
// after start-up) from any other scene, and quits from there (options.onBack
// can take over that fallback; returning true means it handled the key). A
// frame in which the game asked to quit (UiInput::RequestQuit) is the last.
// However the loop ends (the window closed too), UiInput::Closing tells the
// game and one more frame runs, so what it stores then is written.
// F11 toggles fullscreen, F12 writes a screenshot into the working directory.
// Frames are paced by a FramePacer: vsync where the driver offers it, else
// at most 60 a second; options.fps sets another cap (0: none).
//
// RunScreenshot: runs `frames` frames deterministically, renders the last one
// at 540x960 and writes it as PNG. Works without a display: with DISPLAY and
// WAYLAND_DISPLAY unset it picks SDL's offscreen driver (Mesa's llvmpipe).
//
// Both return a process exit status (0 on success) and log why they failed.
#include <filesystem>
#include <functional>
#include <optional>

namespace engine
{

class World;

struct FrontEndOptions
{
    int width = 540;
    int height = 960;
    std::optional<int> fps; // the window's frame cap; nothing: follow vsync (or 60)
    std::function<bool(World&)> onBack;
};

int RunWindow(World& world, const FrontEndOptions& options = {});
int RunScreenshot(World& world, const std::filesystem::path& file, int frames,
                  const FrontEndOptions& options = {});

} // namespace engine
