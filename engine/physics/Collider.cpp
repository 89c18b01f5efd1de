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

void Collider::OnDisabled()
{
    ++epoch_;
    if (system_)
    {
        system_->NoteColliderStopped();
    }
}

} // namespace engine
