#pragma once
// One input as it reached the game: what UiInput and the joystick were actually told, not what a
// script or a player meant. UiInput publishes each one (UiInput::Delivered); a recording keeps them
// per frame, and a replay hands them back through the same calls (InputReplayer).
#include "engine/input/Keyboard.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine
{

struct InputEvent
{
    enum class Kind
    {
        PointerDown,    // pointer, position
        PointerMove,    // pointer, position
        PointerUp,      // pointer, position
        CancelPointers, // every held pointer ended without a click (focus lost)
        KeyDown,        // key
        KeyUp,          // key
        ReleaseKeys,    // every key let go (focus lost)
        ControllerStick, // position: the controller's left stick
        JoystickAxes,   // path, position: axes set on the on-screen stick at `path` (bots, scripts)
        ScreenSize,     // position: the screen's size in pixels
        Back,           // the back key's action (Escape, Android back)
        Scroll,         // position, delta: a mouse wheel or a touchpad's two-finger scroll
        FocusLost,      // the window lost the focus, or the page was hidden
        Closing,        // the app is about to close
    };

    Kind kind = Kind::PointerDown;
    int pointer = 0;
    glm::vec2 position{0.0f};
    Key key = Key::Count;
    std::string path;
    glm::vec2 delta{0.0f};

    bool operator==(const InputEvent&) const = default;
};

} // namespace engine
