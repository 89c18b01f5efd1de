#pragma once
// Tells a character's animator which weapon set to animate with.
#include "game/combat/WeaponType.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Animator;
}

namespace game
{

class WeaponTypeSetter final : public engine::Component
{
  public:
    // Fields, set in the editor.
    WeaponType weaponType = WeaponType::BareHand;
    engine::Ref<engine::Animator> animator;

    void OnStart() override;
};

} // namespace game
