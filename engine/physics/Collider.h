#pragma once
// Base of the shapes the physics system places and tests every step
// (SphereCollider, BoxCollider). Trigger callbacks go to the components of the
// collider's own object. A collider belongs to the RigidBody on its object or,
// failing that, to the nearest one above it: a character's body collider and
// ranges on children move with the body on its root, never meet each other,
// and the non-trigger ones are pushed as part of that body.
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

#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine
{

class PhysicsSystem;
class RigidBody;
class Transform;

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
    // The live RigidBody this collider belongs to: on its own object, else
    // the nearest on an ancestor; null for a collider of no body.
    RigidBody* AttachedBody() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // Logs fields a file got wrong (negative sizes); they are clamped when used.
    virtual void ReportBadFields() const {}

  private:
    friend class PhysicsSystem;
    friend class RigidBody;

    RigidBody* FindBodyAbove() const;
    // Places the collider for a step into placed_ and placedBounds_; false
    // when the result is not a finite shape.
    bool PlaceForStep();
    bool PlaceNow();

    // The fields a shape is made of besides the transform, bit for bit.
    struct FieldKey
    {
        glm::vec3 center;
        glm::vec3 size; // a sphere's radius in x
    };
    FieldKey CurrentFields() const;

    ColliderShape shape_;
    PhysicsSystem* system_ = nullptr; // the system of this collider's world, which outlives it
    Ref<RigidBody> body_;             // one on this collider's own object, kept up by both sides' OnCreated
    // The nearest body on an ancestor, for a collider without one of its own,
    // as last looked up; good while no object was reparented and no body made
    // since (the two counts below), and the body found is still alive.
    Ref<RigidBody> bodyAbove_;
    uint64_t aboveAtParentChange_ = ~uint64_t{0};
    uint64_t aboveAtBodyCount_ = 0;
    bool aboveFound_ = false;
    uint64_t serial_ = 0;
    // Bumped each time the collider stops taking part, so an overlap recorded
    // before a disable/enable between two steps is not mistaken for a stay.
    uint32_t epoch_ = 0;
    bool warnedNotFinite_ = false;
    // The last step's placed shape. Walls, pickups and idle enemies stand
    // still: a collider whose transform shows the same change stamp and whose
    // fields read the same as last time keeps it.
    FieldKey placedFields_{};
    uint64_t placedStamp_ = 0;
    WorldShape placed_;
    Aabb placedBounds_;
    bool placedKept_ = false; // placed_ is good while the stamp and the fields hold
    bool placedFinite_ = false;
};

} // namespace engine
