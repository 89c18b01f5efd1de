#pragma once
// The view module's component types: what the front end draws and from where.

namespace engine
{

// Registers MeshRenderer, LineRenderer, Camera and FollowCamera with
// TypeRegistry::Global(). Safe to call more than once.
void RegisterViewTypes();

} // namespace engine
