#pragma once
// One call for the simulation modules other than physics and UI, for the game's
// setup, tests and benchmarks. Each module registers its own types (see
// animation/AnimationTypes.h, effects/EffectsTypes.h, view/ViewTypes.h); this
// only calls them in a fixed order.

namespace engine
{

class World;

// Registers Animator, ParticleEffect, MeshRenderer, LineRenderer, Camera and
// FollowCamera. Safe to call more than once.
void RegisterSimulationTypes();

// Adds the tween and animator systems to a World, in that order, unless it has
// them already. They are also added on first use, but a World set up through
// here runs them in a fixed order relative to the systems added after.
void AddSimulationSystems(World& world);

} // namespace engine
