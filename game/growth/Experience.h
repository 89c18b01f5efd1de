#pragma once
// An experience orb lying where an enemy fell. The hero's pick-up range awards
// its experience and then starts ReceiveExperience, which hides the orb and
// switches its collider off at once (so it is never collected twice), plays
// the pick-up effect and removes the orb when the effect is over.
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

class Experience final : public engine::Component
{
  public:
    // Fields.
    int32_t ExperienceCount = 0;                   // set by the spawner that dropped the orb
    engine::Ref<engine::ParticleEffect> particles; // pick-up effect; may be empty

    void OnStart() override;

    // Hides the orb and removes it after its effect. Start it on the orb itself
    // (orb.StartRoutine(orb.ReceiveExperience())) so it ends with the orb.
    engine::Task<void> ReceiveExperience();

    // Already picked up: hidden, collider off, on its way out.
    bool IsCollected() const { return collected_; }

  private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Collider> collider;
    bool collected_ = false;
};

} // namespace game
