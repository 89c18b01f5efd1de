#pragma once
// Spins its object about the world's up axis at a constant speed.
#include "engine/scene/Component.h"

namespace game
{

class Rotator final : public engine::Component
{
  public:
    float speed = 0.0f; // degrees per second

    void OnUpdate() override;
};

} // namespace game
