#pragma once
// A zone that drains health from every character inside it at a fixed
// interval, past dodge, armour, effects, log and labels, never below 0.
//
// A character is listed once per accepted collider that entered, so one with
// two such colliders loses twice as much. Characters that die or are destroyed
// inside stay listed (no exit arrives) and are passed over; the others go on
// losing health.
#include "game/combat/TargetType.h"

#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace game
{

class MortalCharacter;

class DamageArea final : public engine::Component
{
  public:
    // A zero or negative interval from a file would drain every frame without end; this is the shortest tick.
    static constexpr float MinimumDamageTime = 0.01f;

    // Fields, set in the editor.
    std::vector<TargetType> TargetTypes;
    int32_t hpDamage = 0;      // health removed per tick
    float hpDamageTime = 0.0f; // seconds between ticks
    // Characters inside, once per accepted collider.
    std::vector<engine::Ref<MortalCharacter>> mortableCharacters;

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The tick loop; runs for as long as the area exists.
    engine::Task<void> ApplyDamage();

};

} // namespace game
