#pragma once
// A key lying on the map or dropped by an enemy. The hero's key range counts its KeysCount and then
// starts ReceiveKey, which hides the key and switches its collider off at once, plays the pick-up
// effect and removes the key when the effect is over. A key is counted once: the range checks
// IsCollected, which ReceiveKey sets before anything else, so a second range (or a second collider)
// touching it in the same physics step finds it taken.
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

class GameKey final : public engine::Component
{
  public:
    int32_t KeysCount = 0;                         // keys granted; set in the scene or by the key dropper
    engine::Ref<engine::ParticleEffect> particles; // pick-up effect; may be empty

    void OnStart() override;

    // Start it on the key itself (key.StartRoutine(key.ReceiveKey())) so its wait ends with the key.
    engine::Task<void> ReceiveKey();

    bool IsCollected() const { return collected_; }

  private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Collider> collider;
    bool collected_ = false;
};

} // namespace game
