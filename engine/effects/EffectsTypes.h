#pragma once
// The effects module's component types.

namespace engine
{

// Registers ParticleEffect with TypeRegistry::Global(). Safe to call more than once.
void RegisterEffectsTypes();

} // namespace engine
