/*
 * Binds ParticleEffect's public settings to text names in the global type registry. Its private
 * play state, playing_ and startTime_, is left out, and a new setting needs its own Field line
 * here.
 */
#include "engine/effects/EffectsTypes.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"

namespace engine
{

void RegisterEffectsTypes()
{
    TypeRegistry::Global()
        .Component<ParticleEffect>("ParticleEffect")
        .Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("playOnStart", &ParticleEffect::playOnStart)
        .Field("color", &ParticleEffect::color)
        .Field("size", &ParticleEffect::size)
        .Field("count", &ParticleEffect::count)
        .Field("spread", &ParticleEffect::spread);
}

} // namespace engine
