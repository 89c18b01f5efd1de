#pragma once
// A wider attack range: the radius is raised once, and whatever follows it (the sphere, the ring,
// the camera) reacts to that one change.
#include "game/growth/Ability.h"
#include "game/growth/IAttackRangeAbility.h"

#include "engine/scene/Ref.h"

#include <utility>

namespace game
{

class IncreaseAttackRangeAbility final : public Ability, public IAttackRangeAbility
{
  public:
    // Fields, set on the template.
    float rangeChange = 0.0f;

    engine::Ref<::game::AttackRange> AttackRange() const override { return attackRange; }
    void SetAttackRange(engine::Ref<::game::AttackRange> value) override { attackRange = std::move(value); }

    void InitAbility() override;

  private:
    engine::Ref<::game::AttackRange> attackRange;
};

} // namespace game
