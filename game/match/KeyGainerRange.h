#pragma once
// The hero's trigger range that picks up keys: each key that comes in adds its KeysCount to the
// match's CollectedKeys, once, and is then taken off the map. Keys found while no match is in the
// scene are left lying (one log line says why).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game
{

class StarBadgeGameMechanic;

class KeyGainerRange final : public engine::Component
{
  public:
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    StarBadgeGameMechanic* Match();

    engine::Ref<StarBadgeGameMechanic> _starBadgeGameMechanic;
    bool reportedNoMatch = false;
};

} // namespace game
