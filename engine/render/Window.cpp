/*
 * Wraps one SDL window and its OpenGL context, from video start-up to teardown. Open builds them
 * in stages and hands back an object only when all succeeded; a failure part way leaves the
 * destructor to release whatever exists. The offscreen preference works through an environment
 * variable that SDL reads when video starts, so it has to be applied before Open.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine
{

void Window::PreferOffscreenWithoutDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing, so DISPLAY="" with no Wayland display
    // also selects offscreen.
    const bool noDisplay = (!display || !*display) && (!wayland || !*wayland);
    if (noDisplay)
    {
        // Do not overwrite: whoever set a driver on purpose knows better.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL uses these attributes when it creates the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable)
    {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!window->window_)
    {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // With window_ still null the destructor skips its SDL shutdown, so the subsystem is
        // released here by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_)
    {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr; // the destructor closes the window and SDL video
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Needs a current context. The version is encoded as major * 10 + minor: 3.3 gives 33, 4.6
    // gives 46.
    if (epoxy_gl_version() < 33)
    {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 3.3 is needed";
        return nullptr;
    }
    // The front end's pacing decides about vsync; until then frames are not held back.
    SDL_GL_SetSwapInterval(0);
    return window;
}

Window::~Window()
{
    // The context goes before the window it was created for; either may be null after a failed
    // Open.
    if (context_)
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_)
    {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 Window::DrawableSize() const
{
    glm::ivec2 size(0);
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::Size() const
{
    glm::ivec2 size(0);
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::Present()
{
    SDL_GL_SwapWindow(window_);
}

bool Window::SetVsync(bool on)
{
    // Applies to the current context, so call MakeCurrent first if another window had it.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

double Window::RefreshRate() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
    {
        return 0.0;
    }
    return mode.refresh_rate;
}

void Window::MakeCurrent()
{
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::ToggleFullscreen()
{
    fullscreen_ = !fullscreen_;
    // Desktop fullscreen keeps the display's current mode and resizes the window to it; 0 returns
    // to windowed.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace engine
