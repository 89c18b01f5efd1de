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
    const Transform& t = GetTransform();
    if (t.Parent())
    {
        // What is above may have moved without this transform knowing.
        placedKept_ = false;
    }
    else
    {
        PlacedFrom from{t.LocalPosition(), t.LocalRotation(), t.LocalScale(), glm::vec3(0.0f), glm::vec3(0.0f)};
        if (shape_ == ColliderShape::Sphere)
        {
            const auto& sphere = static_cast<const SphereCollider&>(*this);
            from.center = sphere.center;
            from.size.x = sphere.radius;
        }
        else
        {
            const auto& box = static_cast<const BoxCollider&>(*this);
            from.center = box.center;
            from.size = box.size;
        }
        static_assert(sizeof(PlacedFrom) == 16 * sizeof(float), "compared as bytes: no padding");
        if (placedKept_ && std::memcmp(&from, &placedFrom_, sizeof from) == 0)
        {
            return placedFinite_;
        }
        placedFrom_ = from;
        placedKept_ = true;
    }
    placed_ = ComputeWorldShape();
    placedFinite_ = placed_.IsFinite();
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
        system_->NoteColliderStopped();
    }
}

} // namespace engine
