#pragma once
// Drops an experience orb where an enemy fell: half a second after the death,
// 1.5 above the spot, carrying this spawner's ExperienceCount (which is also
// what the hero is credited for the kill).
//
// The drop remembers everything it needs at the moment of death, so it still
// comes when the enemy has been removed meanwhile; it ends with the scene.
// One spawner drops one orb: a character brought back and killed again drops
// nothing more.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>

namespace game
{

class Experience;
class MortalCharacter;

class ExperienceSpawner final : public engine::Component
{
  public:
    static constexpr double DropDelay = 0.5;
    static constexpr float DropHeight = 1.5f;

    // Fields, set in the scene.
    engine::Ref<MortalCharacter> mortalCharacter;
    engine::TemplateRef<game::Experience> experienceTemplate;
    int32_t ExperienceCount = 0;

    int32_t Experience() const { return ExperienceCount; }

    void OnStart() override;

  private:
    void Drop();

    bool dropped_ = false;
};

} // namespace game
