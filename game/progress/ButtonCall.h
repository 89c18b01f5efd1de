#pragma once
// Wires a button to a named operation of a component, in the scene file rather than in code, the way
// the lobby's controls are set up by designers:
//   {"type": "ButtonCall", "target": {"object": "Canvas/EnergyPanel"}, "component": "RestoreEnergy",
//    "operation": "RestoreEnergyFull"}
// It sits on the button's object and listens to that Button's clicks from its creation on. The operation is
// looked up on each click (the target may be inactive, which is how popups are opened); a wiring that names
// nothing is reported once, naming the button's object, on the first click that finds nothing.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>

namespace game
{

class ButtonCall final : public engine::Component
{
  public:
    engine::Ref<engine::SceneObject> target;
    // Registered type name of the component on `target`, or of one of its registered bases.
    std::string component;
    std::string operation;
    // Passed to operations that take a text.
    std::string argument;

    void OnCreated() override;
    void OnStart() override;

    // Calls the operation now. Returns false (and logs) when the wiring names nothing.
    bool Invoke();

  private:
    void Listen();

    bool listening_ = false;
    bool reported_ = false;
};

} // namespace game
