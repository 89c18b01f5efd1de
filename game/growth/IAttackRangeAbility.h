#pragma once
// An ability that works on the hero's attack range; the granting code hands it over before InitAbility.
#include "engine/scene/Ref.h"

namespace game
{

class AttackRange;

class IAttackRangeAbility
{
  public:
    virtual ~IAttackRangeAbility() = default;

    virtual engine::Ref<::game::AttackRange> AttackRange() const = 0;
    virtual void SetAttackRange(engine::Ref<::game::AttackRange> value) = 0;
};

} // namespace game
