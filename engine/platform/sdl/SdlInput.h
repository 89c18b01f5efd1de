#pragma once
// Turns SDL2 events into the engine's input: the mouse is a touch (pointer 0:
// down, drag, up), real touches are pointers of their own, the wheel and a
// touchpad's two-finger scroll scroll what is under the mouse, WASD and the
// arrows (plus Space, Enter and Escape) go to the keyboard state, a game
// controller's left stick to UiInput's controller stick. Space, Enter and the
// controller's A or Start press the screen's default button. Window keys come
// back as requests for the loop to act on: Escape (or the controller's B or
// Back) asks to go back, F11 to toggle fullscreen, F12 for a screenshot,
// closing the window to quit.
// Positions arrive in window coordinates and leave in drawable pixels, the
// space the UI is laid out in.
#include <glm/glm.hpp>

#include <SDL.h>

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

class SdlInput
{
  public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The window's size and its drawable size (they differ on high-DPI screens).
    void SetSizes(glm::ivec2 window, glm::ivec2 drawable);

    void Handle(World& world, const SDL_Event& event, FrontEndRequests& requests);
    // Once a frame: the controller's stick.
    void Poll(World& world);

  private:
    void OpenController(int deviceIndex);

    glm::vec2 pixelScale_{1.0f};
    glm::vec2 drawableSize_{0.0f};
    SDL_GameController* controller_ = nullptr;
    bool mouseDown_ = false;
};

} // namespace engine
