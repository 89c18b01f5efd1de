#pragma once
// Base of the shapes the physics system places and tests every step
// (SphereCollider, BoxCollider). A collider belongs to its object: trigger
// callbacks go to the components of that object, and a RigidBody on the same
// object makes a non-trigger collider solid.
//
// Taking part: a collider counts while it is live, enabled and its object is
// active. Whenever it stops counting (SetEnabled(false), its object or a
// parent deactivated, destroyed) its overlaps end silently: nobody gets an
// exit. The game relies on that: a target that dies inside a range stays on
// that range's list until the list itself lets it go. Becoming active again
// while still overlapping is a fresh enter.
//
// Fields are plain members and may be written at any time; the physics system
// reads them at its next step.
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine
{

class PhysicsSystem;
class RigidBody;

class Collider : public Component
{
  public:
    bool isTrigger = false;

    ColliderShape Shape() const { return shape_; }
    // The shape where the object's transform puts it right now.
    virtual WorldShape ComputeWorldShape() const = 0;

    // Order of creation as the physics system counts it; callbacks within a
    // step run in this order. 0 until a physics system knows the collider.
    uint64_t Serial() const { return serial_; }
    // The RigidBody on this collider's object, if it has a live one.
    RigidBody* AttachedBody() const { return body_.Get(); }

    void OnCreated() override;
    void OnDisabled() override;

  protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // Logs fields a file got wrong (negative sizes); they are clamped when used.
    virtual void ReportBadFields() const {}

  private:
    friend class PhysicsSystem;
    friend class RigidBody;

    ColliderShape shape_;
    PhysicsSystem* system_ = nullptr; // the system of this collider's world, which outlives it
    Ref<RigidBody> body_;
    uint64_t serial_ = 0;
    // Bumped each time the collider stops taking part, so an overlap recorded
    // before a disable/enable between two steps is not mistaken for a stay.
    uint32_t epoch_ = 0;
    bool warnedNotFinite_ = false;
};

} // namespace engine
