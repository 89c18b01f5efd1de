/*
 * Maps the string names that scene and template files use to collider and body members, so
 * renaming a string here breaks files that still use the old one.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"

namespace engine
{

void RegisterPhysicsTypes()
{
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Component<SphereCollider>("SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Field<bool>("isTrigger", &SphereCollider::isTrigger);
    registry.Component<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field<bool>("isTrigger", &BoxCollider::isTrigger);
    // Pending moves, queue state and the step slot stay out: they are runtime state.
    registry.Component<RigidBody>("RigidBody").Field("solid", &RigidBody::solid);
}

} // namespace engine
