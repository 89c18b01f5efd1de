/*
 * Translates SDL events into calls on the world's UiInput and collects window-level wishes in
 * FrontEndRequests. Handle deals with one event at a time, while Poll samples the controller's
 * stick, which is read as a position rather than followed through events. Both look UiInput up on
 * each call and skip the input part when the world has none; quit, back and the other requests are
 * still raised. SetSizes supplies the factors that turn mouse and touch positions into drawable
 * pixels, so it has to run before the first event and again after a resize.
 */
#include "engine/platform/sdl/SdlInput.h"

#include "engine/input/UiInput.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine
{
namespace
{

// Goes by the keycode, which follows the keyboard layout, not by the key's place on the board. A
// code without an entry gives nothing and leaves the keyboard state alone; F11, F12 and the
// Android back key still work because Handle tests the raw code for them.
std::optional<Key> KeyOf(SDL_Keycode code)
{
    switch (code)
    {
    case SDLK_w:
        return Key::W;
    case SDLK_a:
        return Key::A;
    case SDLK_s:
        return Key::S;
    case SDLK_d:
        return Key::D;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_1:
    case SDLK_KP_1:
        return Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
        return Key::Digit2;
    default:
        return std::nullopt;
    }
}

// How far one notch of a mouse wheel moves a list, in window pixels: a little under a row of the
// star road's list at 540x960.
constexpr float kWheelStepPixels = 60.0f;

// Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the clamp
// brings back to -1.
float Axis(Sint16 raw)
{
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Touches are pointers 1 and up; 0 is the mouse.
int PointerOf(SDL_FingerID finger)
{
    // The remainder keeps the result between 1 and 1000000, so it fits an int and never meets the
    // mouse's 0: finger 0 becomes pointer 1, finger 5 becomes pointer 6.
    return 1 + static_cast<int>(std::llabs(static_cast<long long>(finger)) % 1000000);
}

} // namespace

SdlInput::SdlInput()
{
    // Touches are handled as themselves; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
    {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Stops at the first device that opens; one controller is used at a time.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
    {
        OpenController(i);
    }
}

SdlInput::~SdlInput()
{
    // The controller is closed while its subsystem is still running, since quitting the subsystem
    // first would leave the handle invalid.
    if (controller_)
    {
        SDL_GameControllerClose(controller_);
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlInput::SetSizes(glm::ivec2 window, glm::ivec2 drawable)
{
    // SDL reports touches as fractions of the window from 0 to 1, so they are multiplied by this
    // whole size, not by the scale.
    drawableSize_ = glm::vec2(drawable);
    // A 540x960 window with a 1080x1920 drawable gives a scale of 2 on both axes. A window with a
    // zero side falls back to 1 instead of dividing by zero.
    pixelScale_ = window.x > 0 && window.y > 0 ? glm::vec2(drawable) / glm::vec2(window) : glm::vec2(1.0f);
}

void SdlInput::OpenController(int deviceIndex)
{
    // Keeps the controller already in use when another is plugged in, and passes over joysticks
    // SDL has no controller mapping for.
    if (!controller_ && SDL_IsGameController(deviceIndex))
    {
        controller_ = SDL_GameControllerOpen(deviceIndex);
    }
}

void SdlInput::Handle(World& world, const SDL_Event& event, FrontEndRequests& requests)
{
    UiInput* input = world.GetSystem<UiInput>();
    switch (event.type)
    {
    case SDL_QUIT:
        requests.quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && input)
        {
            mouseDown_ = true;
            input->PointerDown(glm::vec2(event.button.x, event.button.y) * pixelScale_, 0);
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only during a drag; a hovering mouse sends nothing, just as a finger that
        // isn't touching would not.
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID && input)
        {
            input->PointerMove(glm::vec2(event.motion.x, event.motion.y) * pixelScale_, 0);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // mouseDown_ pairs this with a press that was passed on. A release after focus was lost
        // finds it false and is dropped, because FocusLost has already ended the press.
        if (event.button.button == SDL_BUTTON_LEFT && mouseDown_ && input)
        {
            mouseDown_ = false;
            input->PointerUp(glm::vec2(event.button.x, event.button.y) * pixelScale_, 0);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (input && event.wheel.which != SDL_TOUCH_MOUSEID)
        {
            // A wheel's notch is a whole step, a touchpad's two fingers fractions of one. SDL's +y is
            // the wheel turned away (scroll up: the content comes down) and +x to the right (the
            // content goes left); a "natural scrolling" setting flips both.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const glm::vec2 steps(-event.wheel.preciseX * flip, event.wheel.preciseY * flip);
            // One notch at a scale of 2 moves the content 1 * 60 * 2 = 120 drawable pixels. The
            // vertical scale serves both directions.
            input->Scroll(glm::vec2(event.wheel.mouseX, event.wheel.mouseY) * pixelScale_,
                          steps * kWheelStepPixels * pixelScale_.y);
        }
        break;
    case SDL_FINGERDOWN:
        if (input)
        {
            input->PointerDown(glm::vec2(event.tfinger.x, event.tfinger.y) * drawableSize_,
                               PointerOf(event.tfinger.fingerId));
        }
        break;
    case SDL_FINGERMOTION:
        if (input)
        {
            input->PointerMove(glm::vec2(event.tfinger.x, event.tfinger.y) * drawableSize_,
                               PointerOf(event.tfinger.fingerId));
        }
        break;
    case SDL_FINGERUP:
        if (input)
        {
            input->PointerUp(glm::vec2(event.tfinger.x, event.tfinger.y) * drawableSize_,
                             PointerOf(event.tfinger.fingerId));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const bool down = event.type == SDL_KEYDOWN;
        const SDL_Keycode code = event.key.keysym.sym;
        // Requests and the default button react to the first press only; auto-repeat would
        // otherwise go back or toggle fullscreen again and again while the key is held.
        if (down && event.key.repeat == 0)
        {
            // Or-ing keeps a request raised by an earlier event of the same frame; a plain
            // assignment would let the next key press erase it.
            requests.back |= code == SDLK_ESCAPE || code == SDLK_AC_BACK;
            requests.toggleFullscreen |= code == SDLK_F11;
            requests.screenshot |= code == SDLK_F12;
            if ((code == SDLK_SPACE || code == SDLK_RETURN || code == SDLK_KP_ENTER) && input)
            {
                input->PressDefaultButton();
            }
        }
        // Repeats and releases come here too. Escape, Space and Enter therefore both act above and
        // show up in the keyboard state.
        if (std::optional<Key> key = KeyOf(code); key && input)
        {
            input->SetKeyDown(*key, down);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input)
        {
            // Keys and buttons released while we were away would stay held forever.
            input->FocusLost();
            mouseDown_ = false;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        // A and Start confirm as Enter does, B and Back go back as Escape does.
        if ((event.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
             event.cbutton.button == SDL_CONTROLLER_BUTTON_START) &&
            input)
        {
            input->PressDefaultButton();
        }
        requests.back |= event.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                         event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL puts a device index in this field, which is what opening needs;
        // for a removed one it holds an instance id, hence the different comparison below.
        OpenController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which)
        {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            if (input)
            {
                // Poll returns early without a controller, so the last tilt would stay in force if
                // it were not centred here.
                input->SetControllerStick(glm::vec2(0.0f));
            }
        }
        break;
    default:
        break;
    }
}

void SdlInput::Poll(World& world)
{
    UiInput* input = world.GetSystem<UiInput>();
    // With no controller the stick is left untouched, so its value is not overwritten every frame.
    if (!input || !controller_)
    {
        return;
    }
    // A stick pushed fully up reads -32768 on Y, becomes -1 in Axis and reaches the game as +1.
    const float x = Axis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    const float y = Axis(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    // SDL's stick y grows downwards; the game's grows up.
    input->SetControllerStick(glm::vec2(x, -y));
}

} // namespace engine
