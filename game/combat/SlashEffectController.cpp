/*
 * Plays the particle effect when the animation event calls it; an empty reference does nothing.
 */
#include "game/combat/SlashEffectController.h"

#include "engine/effects/ParticleEffect.h"

namespace game
{

void SlashEffectController::SlashEffect()
{
    if (engine::ParticleEffect* slash = effect.Get())
    {
        slash->Play();
    }
}

} // namespace game
