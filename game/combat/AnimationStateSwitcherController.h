#pragma once
// An effect that animator states switch on and off by key: a state carrying an
// AnimationStateSwitcher with the same key enables it on entry and disables it
// on exit.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine
{
class ParticleEffect;
}

namespace game
{

class AnimationStateSwitcherController final : public engine::Component
{
  public:
    // Fields, set in the editor; `effect` may be empty.
    engine::Ref<engine::ParticleEffect> effect;
    std::string key;

    void Enable();
    void Disable();
    bool HasKey(std::string_view stateKey) const { return key == stateKey; }
};

} // namespace game
