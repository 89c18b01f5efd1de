#pragma once
// A healing pickup lying on the map. The hero's health range heals by HPCount and then starts
// ReceiveHealing, which hides the item and switches its collider off in that same call, plays the
// pick-up effect and removes the item when the effect is over.
//
// An item is collected once: the range asks IsCollected before it heals, so a second range, or a
// second collider of the item touching a range in the same physics step, finds it taken.
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine
{
class Collider;
class MeshRenderer;
class ParticleEffect;
} // namespace engine

namespace game
{

class HealingItem final : public engine::Component
{
  public:
    // Fields, set in the scene.
    int32_t HPCount = 0;                           // health restored
    engine::Ref<engine::ParticleEffect> particles; // pick-up effect; may be empty

    void OnStart() override;

    // Hides the item and removes it after its effect. Start it on the item itself
    // (item.StartRoutine(item.ReceiveHealing())) so it ends with the item, and with its scene.
    engine::Task<void> ReceiveHealing();

    // Already picked up: hidden, collider off, on its way out.
    bool IsCollected() const { return collected_; }

  private:
    // Taken from the item's own object when it starts.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Collider> collider;
    bool collected_ = false;
};

} // namespace game
