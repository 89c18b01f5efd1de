#pragma once
// The targets around a flying ricochet projectile, from which it picks its next victim. Unlike a
// TargetContainingRange it lists a target once per accepted collider that came in. Dead targets stay
// listed; the projectile skips them through LiveTargets.
#include "game/combat/Target.h"
#include "game/combat/TargetType.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game
{

class RicochetRange final : public engine::Component
{
  public:
    std::vector<TargetType> TargetTypes;
    std::vector<engine::Ref<::game::Target>> targets;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The radius of the sphere collider on this object (0 without one).
    float Radius() const;
    void SetRadius(float radius);

    // The listed targets that are neither dead nor destroyed, in list order, duplicates kept.
    std::vector<engine::Ref<::game::Target>> LiveTargets() const;
};

} // namespace game
