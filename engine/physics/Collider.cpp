/*
 * Links a collider to its rigid body and physics system, and places its shape for a step.
 * PlaceForStep reuses the last placement until the transform's stamp or the shape's fields change;
 * otherwise PlaceNow computes it again. Enabling and disabling are passed on to the system.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cstring>

namespace engine
{

void Collider::OnCreated()
{
    ReportBadFields();
    if (!body_)
    {
        if (RigidBody* body = Object().GetComponent<RigidBody>())
        {
            body_ = Ref<RigidBody>(*body);
        }
    }
    if (PhysicsSystem* system = GetWorld().GetSystem<PhysicsSystem>())
    {
        system->Register(*this);
    }
}

RigidBody* Collider::AttachedBody() const
{
    if (RigidBody* own = body_.Get())
    {
        return own;
    }
    return FindBodyAbove();
}

RigidBody* Collider::FindBodyAbove() const
{
    // Starts at the parent, since a body on the own object is body_'s part.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    {
        if (RigidBody* body = t->Object().GetComponent<RigidBody>())
        {
            return body;
        }
    }
    return nullptr;
}

Collider::FieldKey Collider::CurrentFields() const
{
    // The casts rest on shape_ alone, so a new shape needs its own branch here.
    if (shape_ == ColliderShape::Sphere)
    {
        const auto& sphere = static_cast<const SphereCollider&>(*this);
        return FieldKey{sphere.center, glm::vec3(sphere.radius, 0.0f, 0.0f)};
    }
    const auto& box = static_cast<const BoxCollider&>(*this);
    return FieldKey{box.center, box.size};
}

bool Collider::PlaceForStep()
{
    // The stamp covers every write to the transform and above it; the fields
    // are plain members, so they are compared, bit for bit (a -0 written over
    // a 0 places again, as it may place differently).
    const uint64_t stamp = GetTransform().ChangeStamp();
    const FieldKey fields = CurrentFields();
    static_assert(sizeof(FieldKey) == 6 * sizeof(float), "compared as bytes: no padding");
    // placedKept_ covers the first call, when the stored stamp means nothing yet. A non-finite
    // result is kept too, and returns false again without computing.
    if (placedKept_ && stamp == placedStamp_ && std::memcmp(&fields, &placedFields_, sizeof fields) == 0)
    {
        return placedFinite_;
    }
    placedStamp_ = stamp;
    placedFields_ = fields;
    placedKept_ = true;
    return PlaceNow();
}

bool Collider::PlaceNow()
{
    placed_ = ComputeWorldShape();
    placedFinite_ = placed_.IsFinite();
    // When the shape is not finite the old bounds stay, so placedBounds_ fits placed_ only after a
    // true return.
    if (placedFinite_)
    {
        placedBounds_ = placed_.Bounds();
    }
    return placedFinite_;
}

void Collider::OnEnabled()
{
    if (system_)
    {
        system_->NoteColliderStarted();
    }
}

void Collider::OnDisabled()
{
    // Counted even without a system, which leaves system_ null.
    ++epoch_;
    if (system_)
    {
        system_->NoteColliderStopped();
    }
}

} // namespace engine
