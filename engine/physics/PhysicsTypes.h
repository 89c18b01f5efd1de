#pragma once

namespace engine
{

// Registers SphereCollider, BoxCollider and RigidBody with the TypeRegistry so
// scene and template files can use them. Safe to call more than once.
void RegisterPhysicsTypes();

} // namespace engine
