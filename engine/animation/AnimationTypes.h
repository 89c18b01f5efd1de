#pragma once
// The animation module's entry points: the component type scene files may name
// and the system that plays animator controllers.

namespace engine
{

class World;

// Registers Animator with TypeRegistry::Global(). Safe to call more than once.
void RegisterAnimationTypes();

// Adds AnimatorSystem to `world` unless it has it already.
void AddAnimationSystems(World& world);

} // namespace engine
