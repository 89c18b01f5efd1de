#pragma once
// The game's one SDL2 window with its OpenGL 3.3 core context (through
// libepoxy). Headless runs open it hidden on SDL's offscreen driver, which
// gives a real Mesa (llvmpipe) context without any display; the renderer
// draws into its own framebuffer either way, so a screenshot never depends
// on what the window system did with the window.
#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine
{

struct WindowSettings
{
    std::string title = "Star Badge";
    int width = 540; // portrait, like the phones the game is made for
    int height = 960;
    bool hidden = false;
    bool resizable = true;
};

class Window
{
  public:
    // Picks SDL's offscreen video driver when there is no display to talk to
    // (DISPLAY and WAYLAND_DISPLAY unset) and nobody chose a driver already.
    static void PreferOffscreenWithoutDisplay();

    // Opens the window and makes its context current. Empty, with `error`
    // set to SDL's reason, when that is impossible.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    // Size in pixels of the drawable area (differs from the window size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    // Size in window coordinates, the ones mouse events use.
    glm::ivec2 Size() const;
    void Present();
    // Asks the driver to wait for the display's refresh on Present (or not);
    // false when it will not.
    bool SetVsync(bool on);
    // The display's refresh rate in hertz; 0 when SDL does not know it.
    double RefreshRate() const;
    // Makes this window's context the current one again (after another window had it).
    void MakeCurrent();
    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool fullscreen_ = false;
};

} // namespace engine
