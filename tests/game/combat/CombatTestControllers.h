#pragma once
// A character controller that only counts what the relays and ranges tell it.
#include "game/combat/ICharacterController.h"

#include "engine/scene/Component.h"

namespace combattest
{

class CountingController final : public engine::Component, public game::ICharacterController
{
  public:
    int started = 0;
    int stopped = 0;
    int stoppedAll = 0;
    int blows = 0;
    int shots = 0;
    int loads = 0;
    int movements = 0;

    void StartAttack(game::Target&) override { ++started; }
    void StopAttack(game::Target&) override { ++stopped; }
    void StopAttack() override { ++stoppedAll; }
    void ApplyDamage() override { ++blows; }
    void Shoot() override { ++shots; }
    void Loaded() override { ++loads; }
    void StartMovement() override { ++movements; }
};

} // namespace combattest
