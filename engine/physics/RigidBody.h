#pragma once
// A kinematic body: it goes exactly where it is told, and the physics system
// keeps its solid colliders out of other solid colliders.
//
// MoveTo / RotateTo made during a physics step (from OnPhysicsStep) are
// applied in that step, before overlaps are resolved; made at any other time
// (OnUpdate, a trigger callback) they are applied at the next step. The last
// request of each kind before a step wins. A body that is disabled or whose
// object is inactive at the step drops its requests.
//
// The body's colliders are the ones on its own object and those below it
// that have no nearer body: they move with it, never meet one another, and
// its solid ones are pushed out of other solids together, as one body. `solid`
// false makes the body a ghost: its colliders still meet triggers but neither
// push nor get pushed. A disabled body leaves them as plain static colliders.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>

namespace engine
{

class PhysicsSystem;

class RigidBody final : public Component
{
  public:
    bool solid = true;

    void MoveTo(glm::vec3 position);
    void RotateTo(glm::quat rotation);
    bool HasPendingMove() const { return pendingPosition_.has_value() || pendingRotation_.has_value(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    friend class PhysicsSystem;

    void Queue();

    PhysicsSystem* system_ = nullptr; // the system of this body's world, which outlives it
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    // Per-step slot in the physics system's body table, valid when slotStamp_ matches the step.
    uint64_t slotStamp_ = 0;
    uint32_t slot_ = 0;
    bool queued_ = false;
};

} // namespace engine
