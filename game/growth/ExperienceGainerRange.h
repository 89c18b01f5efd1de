#pragma once
// The trigger range on the hero that collects experience orbs. An orb that enters it is taken first
// (hidden, its collider off) and only then paid: its ExperienceCount plus the hero's ExperienceBonus,
// awarded as every source awards, shown as a rising number at the range, and the range's effect plays.
// Taking the orb before the award means a failure anywhere in the award (a level-up's offer or growth)
// can never leave the orb lying there to be collected again.
//
// A dead hero collects nothing: its range stays where the body lies.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class ParticleEffect;
}

namespace game
{

class CharacterExperience;
class PlayerController;

class ExperienceGainerRange final : public engine::Component
{
  public:
    // Fields, set in the hero's template.
    engine::Ref<PlayerController> playerController;
    engine::Ref<CharacterExperience> characterExperience;
    engine::Ref<engine::ParticleEffect> particles; // may be empty

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool OwnerDead() const;

    bool reportedMissingExperience_ = false;
    bool reportedMissingPool_ = false;
};

} // namespace game
