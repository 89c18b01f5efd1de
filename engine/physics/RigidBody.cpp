#include "engine/physics/RigidBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine
{

void RigidBody::OnCreated()
{
    // Colliders made before the body on the same object learn of it now.
    for (Collider* collider : Object().GetComponents<Collider>())
    {
        // A collider that already has a body keeps it.
        if (!collider->body_)
        {
            collider->body_ = Ref<RigidBody>(*this);
        }
    }
    if (PhysicsSystem* system = GetWorld().GetSystem<PhysicsSystem>())
    {
        system->Register(*this);
    }
}

// Which colliders a body pushes depends on whether it is on: the physics
// system makes its part list again.
void RigidBody::OnEnabled()
{
    if (system_)
    {
        system_->NoteBodySwitched();
    }
}

void RigidBody::OnDisabled()
{
    if (system_)
    {
        system_->NoteBodySwitched();
    }
}

void RigidBody::MoveTo(glm::vec3 position)
{
    pendingPosition_ = position;
    Queue();
}

void RigidBody::RotateTo(glm::quat rotation)
{
    pendingRotation_ = glm::normalize(rotation);
    Queue();
}

void RigidBody::Queue()
{
    // Two MoveTo calls before a step make one queue entry holding the second target; without a
    // system the request is only stored.
    if (system_ && !queued_ && !IsDestroyed())
    {
        queued_ = true;
        system_->QueueMove(*this);
    }
}

} // namespace engine
