#pragma once
// Which keys are held. The front end calls SetKeyDown from its key events; game
// code and the joystick read it. Only the keys the game uses are named.
#include <glm/vec2.hpp>

#include <array>
#include <cstddef>

namespace engine
{

enum class Key
{
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Digit1,
    Digit2,
    Count,
};

// The keys' names in recordings and input scripts: "W", "Up", "Space", "Escape", "1".
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "1", "2"};

class Keyboard
{
  public:
    void SetKeyDown(Key key, bool down);
    bool IsDown(Key key) const;
    void ReleaseAll();

    // WASD and the arrow keys as a direction: +x right, +y up (W / Up arrow).
    // Opposite keys cancel; a diagonal has length 1.
    glm::vec2 MoveAxes() const;

  private:
    std::array<bool, static_cast<size_t>(Key::Count)> down_{};
};

} // namespace engine
