#pragma once
// The hero's trigger range that picks up healing items: the hero gains the item's HPCount (never
// above its maximum), the full HPCount rises as a healing number over the range, and the item goes.
//
// While the hero is dead the range picks up nothing, so the item stays on the map instead of being
// spent on a corpse; an item already collected (by another range, or through a second collider in
// the same step) is passed over.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Collider;
class ParticleEffect;
} // namespace engine

namespace game
{

class MortalCharacter;

class HPGainerRange final : public engine::Component
{
  public:
    // Fields, set in the hero's template.
    engine::Ref<MortalCharacter> mortalCharacter;  // the hero
    engine::Ref<engine::ParticleEffect> particles; // played on each pick-up; may be empty

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
