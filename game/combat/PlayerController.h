#pragma once
// The hero's controller. For now it only marks the hero's root object, which is how enemies tell the
// hero's body from anything else that walks into their following range; movement by the joystick and
// the three attack styles are built on it.
#include "engine/scene/Component.h"

namespace game
{

class PlayerController final : public engine::Component
{
};

} // namespace game
