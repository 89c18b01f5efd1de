#pragma once
// A patch of ground that heals the characters of the listed kinds standing in it, hpRegen every
// hpRegenTime seconds, never above their maximum. The first tick comes one full interval after the
// spot starts; the loop runs for as long as the spot exists.
//
// A character is listed once per accepted collider that entered, so one with two such colliders
// heals twice per tick. A character that dies inside stays listed (no exit arrives) and is healed
// no more; a destroyed one is dropped at the next tick.
#include "game/combat/TargetType.h"

#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace game
{

class MortalCharacter;

class HealingSpot final : public engine::Component
{
  public:
    // A zero or negative interval from a file would heal every frame without end; this is the shortest tick.
    static constexpr float MinimumRegenTime = 0.01f;

    // Fields, set in the scene.
    std::vector<TargetType> TargetTypes;
    int32_t hpRegen = 0;       // health per tick
    float hpRegenTime = 0.0f;  // seconds between ticks
    // Characters inside, once per accepted collider.
    std::vector<engine::Ref<MortalCharacter>> mortableCharacters;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The healing loop.
    engine::Task<void> Heal();

};

} // namespace game
