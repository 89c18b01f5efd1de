#pragma once
// Plays a slash on the swing's animation event.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class ParticleEffect;
}

namespace game
{

class SlashEffectController final : public engine::Component
{
  public:
    // Field, set in the editor; may be empty.
    engine::Ref<engine::ParticleEffect> effect;

    // Animation event.
    void SlashEffect();
};

} // namespace game
