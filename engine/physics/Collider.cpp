#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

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

void Collider::OnDisabled()
{
    ++epoch_;
    if (system_)
    {
        system_->NoteColliderStopped();
    }
}

} // namespace engine
