/*
 * Starts an effect and builds a wait on its IsPlaying; a looping effect holds the wait until it is
 * stopped or destroyed.
 */
#include "engine/effects/EffectWait.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/Ref.h"

namespace engine
{

RoutineScheduler::Wait PlayToTheEnd(RoutineScheduler& scheduler, ParticleEffect& effect)
{
    effect.Play();
    // The condition runs after this call returns, so it captures a handle instead of the
    // reference.
    Ref<ParticleEffect> handle(effect);
    return WaitWhile(scheduler,
                     [handle]
                     {
                         const ParticleEffect* playing = handle.Get();
                         return playing && playing->IsPlaying();
                     });
}

} // namespace engine
