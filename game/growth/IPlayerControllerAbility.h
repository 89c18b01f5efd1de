#pragma once
// An ability that works on the hero's combat statistics; the granting code hands it over before InitAbility.
#include "engine/scene/Ref.h"

namespace game
{

class PlayerController;

class IPlayerControllerAbility
{
  public:
    virtual ~IPlayerControllerAbility() = default;

    virtual engine::Ref<::game::PlayerController> PlayerController() const = 0;
    virtual void SetPlayerController(engine::Ref<::game::PlayerController> value) = 0;
};

} // namespace game
