#pragma once
// The game in a browser page: a WebGL 2 context on the page's canvas, and the
// frame loop (engine/render/FrameLoop.h) called once an animation frame by
// the browser. StartInBrowser returns at once; the World, and everything
// given here, must outlive the page.
//
// Without WebGL 2 it shows the page's message (the page's
// starbadgeShowError) and returns false.
#include <functional>
#include <string>

namespace engine
{

class World;

struct BrowserOptions
{
    std::string canvas = "#canvas";
    std::function<bool(World&)> onBack;
    // After each frame, with the time the frame's work took in milliseconds.
    std::function<void(World&, double)> afterFrame;
    // When the tab is hidden or the page loses focus.
    std::function<void(World&)> onHidden;
    // Waits for the GPU at the end of each frame (reads a pixel back), so the frame's time includes
    // its drawing (for measuring; the browser otherwise draws while the next frame runs).
    bool finishFrames = false;
};

bool StartInBrowser(World& world, BrowserOptions options);

// Shows `text` over the canvas in place of the game.
void ShowPageError(const std::string& text);

} // namespace engine
