/*
 * Plays or stops the linked particle effect, and does nothing when the reference is empty or its
 * effect is gone.
 */
#include "game/combat/AnimationStateSwitcherController.h"

#include "engine/effects/ParticleEffect.h"

namespace game
{

void AnimationStateSwitcherController::Enable()
{
    if (engine::ParticleEffect* target = effect.Get())
    {
        target->Play();
    }
}

void AnimationStateSwitcherController::Disable()
{
    if (engine::ParticleEffect* target = effect.Get())
    {
        target->Stop();
    }
}

} // namespace game
