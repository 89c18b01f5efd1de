#pragma once
// What ranges, traps and damage areas detect: sits on the same scene object as the body collider
// they touch, says what kind of thing it is and which MortalCharacter takes its hits. On the hero it
// is on a child of the object that carries the hero's controller.
#include "game/combat/TargetType.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <span>

namespace game
{

class MortalCharacter;

class Target final : public engine::Component
{
  public:
    engine::Ref<engine::ParticleEffect> damageEffect; // played on every hit, dodged ones too
    engine::Ref<MortalCharacter> mortalCharacter;     // may be empty: such a target only shows the effect
    ::game::TargetType TargetType = ::game::TargetType::Player;

    // The single entry point of every attack; `attacker` is the one who struck, when known.
    void ApplyDamage(int32_t damage, engine::Ref<engine::SceneObject> attacker = {});

    // Its mortal character is set and dead. A target without one never dies.
    bool IsDead() const;

    // The Target a range, trap or damage area accepts for `collider`: one on the collider's own scene
    // object (parents and children are not searched) whose kind is among `kinds`; otherwise null.
    static Target* Accepted(const engine::Collider& collider, std::span<const ::game::TargetType> kinds);
    // Alive and not destroyed: what every use of a list of targets keeps.
    static bool IsLive(const engine::Ref<Target>& target);
};

} // namespace game
