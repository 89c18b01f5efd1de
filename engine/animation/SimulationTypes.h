#pragma once
// Registration of the simulation components other than physics: Animator,
// ParticleEffect, MeshRenderer, LineRenderer, Camera and FollowCamera.

namespace engine
{

class World;

// Registers the components with TypeRegistry::Global(). Safe to call more than once.
void RegisterSimulationTypes();

// Adds the tween and animator systems to a World, in that order, unless it has
// them already. They are also added on first use, but a World set up through
// here runs them in a fixed order relative to the systems added after.
void AddSimulationSystems(World& world);

} // namespace engine
