/*
 * Ties a collider to its body and the physics system, and places its shape for each step. Placing
 * keeps a key of the fields and local transforms the shape came from; while a new key matches it
 * byte for byte, the stored shape and its finite flag are reused. PhysicsSystem::GatherParts calls
 * PlaceForStep first, then reads the placed shape, bounds and epoch.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cstddef>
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
    // Walks up afresh on each call; during a step PhysicsSystem::BodyAbove caches this same walk.
    return FindBodyAbove();
}

RigidBody* Collider::FindBodyAbove() const
{
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    {
        if (RigidBody* body = t->Object().GetComponent<RigidBody>())
        {
            return body;
        }
    }
    return nullptr;
}

bool Collider::PlaceForStep()
{
    if (placeSkips_ != 0)
    {
        // Moved lately: likely to move again, so the key is not worth making.
        --placeSkips_;
        placedKept_ = false;
        return PlaceNow();
    }
    PlacedFrom from;
    int level = 0;
    const Transform* t = &GetTransform();
    for (; t && level < PlacedFrom::kLevels; t = t->Parent(), ++level)
    {
        from.chain[level] = t;
        const glm::vec3 p = t->LocalPosition();
        const glm::quat r = t->LocalRotation();
        const glm::vec3 k = t->LocalScale();
        float* out = from.locals[level];
        out[0] = p.x, out[1] = p.y, out[2] = p.z;
        out[3] = r.w, out[4] = r.x, out[5] = r.y, out[6] = r.z;
        out[7] = k.x, out[8] = k.y, out[9] = k.z;
    }
    if (t)
    {
        // Deeper than the key holds: placed every time.
        placedKept_ = false;
    }
    else
    {
        // The whole chain is compared, so these nulls make chains of different depth differ before
        // any leftover locals could matter.
        for (int rest = level; rest < PlacedFrom::kLevels; ++rest)
        {
            from.chain[rest] = nullptr;
        }
        if (shape_ == ColliderShape::Sphere)
        {
            const auto& sphere = static_cast<const SphereCollider&>(*this);
            from.center = sphere.center;
            from.size = glm::vec3(sphere.radius, 0.0f, 0.0f);
        }
        else
        {
            const auto& box = static_cast<const BoxCollider&>(*this);
            from.center = box.center;
            from.size = box.size;
        }
        // The chain says how many levels there are, so only those are compared.
        static_assert(offsetof(PlacedFrom, locals) == 6 * sizeof(float) + PlacedFrom::kLevels * sizeof(void*) &&
                          sizeof(PlacedFrom::locals[0]) == 10 * sizeof(float),
                      "compared as bytes: no padding");
        const size_t used = offsetof(PlacedFrom, locals) + static_cast<size_t>(level) * sizeof(from.locals[0]);
        if (placedKept_)
        {
            if (std::memcmp(&from, &placedFrom_, used) == 0)
            {
                return placedFinite_;
            }
            // A move found at step 10 skips the key in steps 11 to 14; step 15 stores a new key
            // without comparing, so reuse starts at step 16 at the earliest.
            placeSkips_ = kPlaceSkipsAfterMove;
        }
        std::memcpy(&placedFrom_, &from, used);
        placedKept_ = true;
    }
    return PlaceNow();
}

bool Collider::PlaceNow()
{
    placed_ = ComputeWorldShape();
    placedFinite_ = placed_.IsFinite();
    // For a shape that is not finite the bounds keep their earlier value, so callers must check
    // the result before using them.
    if (placedFinite_)
    {
        placedBounds_ = placed_.Bounds();
    }
    return placedFinite_;
}

void Collider::OnDisabled()
{
    ++epoch_;
    if (system_)
    {
        // Deliver skips its liveness checks while no collider has stopped since dispatch began, so
        // the system has to hear of each stop.
        system_->NoteColliderStopped();
    }
}

} // namespace engine
