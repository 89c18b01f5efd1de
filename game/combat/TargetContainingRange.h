#pragma once
// A plain list of the accepted targets inside a trigger volume, for traps that hurt everything in an
// area. A target that dies inside stays listed (its collider going off sends no exit) until it leaves;
// users take LiveTargets, which skips the dead and the destroyed.
#include "game/combat/Target.h"
#include "game/combat/TargetType.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game
{

class TargetContainingRange final : public engine::Component
{
  public:
    std::vector<TargetType> TargetTypes;
    // Each accepted target inside, once however many of its colliders are in, in order of entry.
    std::vector<engine::Ref<::game::Target>> Targets;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The listed targets that are neither dead nor destroyed, in list order.
    std::vector<engine::Ref<::game::Target>> LiveTargets() const;

  private:
    void Add(engine::Collider& other);
};

} // namespace game
