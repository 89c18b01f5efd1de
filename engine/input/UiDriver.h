#pragma once
// Drives the UI of a world the way a player would, for tests and bots. Every
// action goes through UiInput's real routing, so a click fails when the player's
// would: the button is covered, scrolled out of view, inactive, or not interactable.
// Objects are named by path from the top of the scene ("Canvas/Panel/PlayButton").
// The layout is brought up to date before each action, so positions are current
// even between frames. Needs the UI systems (engine::AddUiSystems); without them
// every action fails with a log line.
#include "engine/ui/UiRect.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class World;
class SceneObject;
class UiInput;

class UiDriver
{
  public:
    // `pointerId` keeps the driver's finger apart from the mouse (0) and real touches.
    explicit UiDriver(World& world, int pointerId = 1000) : world_(world), pointerId_(pointerId) {}

    // A press and release at the centre of the object's rectangle. True when the
    // object's own click handler took the click (and, for a Button, published OnClick).
    bool Click(std::string_view path);

    void PointerDown(float x, float y);
    // Moves the held pointer (a drag); does nothing while it is up.
    void Drag(float x, float y);
    void PointerUp(float x, float y);

    // Sets the axes of the first active joystick; false when there is none.
    bool SetJoystick(float horizontal, float vertical);

    std::optional<std::string> LabelText(std::string_view path) const; // plain text, tags removed
    std::optional<float> SliderValue(std::string_view path) const;
    bool IsActive(std::string_view path) const;
    std::optional<UiRect> ScreenRect(std::string_view path) const;

  private:
    UiInput* Input() const;

    World& world_;
    int pointerId_;
};

} // namespace engine
