#pragma once
// The trigger range on the hero that collects items: each collider that enters it and carries an Item
// has that item's ReceiveItem started, and the range's effect plays.
//
// A dead hero collects nothing: its range stays where the body lies, and walking corpses must not pick
// up badges or heal. mortalCharacter names the hero; left empty, it is the nearest one on this object
// or above it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class ParticleEffect;
}

namespace game
{

class MortalCharacter;

class ItemsGainerRange final : public engine::Component
{
  public:
    // Fields, set in the hero's template.
    engine::Ref<engine::ParticleEffect> particles; // may be empty
    engine::Ref<MortalCharacter> mortalCharacter;  // may be empty

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
