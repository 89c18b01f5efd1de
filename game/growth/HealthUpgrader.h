#pragma once
// Each new level in a match adds a fixed amount to the hero's maximum health, never to its health:
// the hero gets room to heal, not health. Entry i of the table is what reaching level i + 1 adds
// (entry 0 is never used); only the level that Level announces counts, as for the attack.
//
// A level the table does not reach adds nothing and says so in the log.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace game
{

class CharacterExperience;
class MortalCharacter;

class HealthUpgrader final : public engine::Component
{
  public:
    // Fields, set on the hero.
    engine::Ref<CharacterExperience> characterExperience;
    engine::Ref<MortalCharacter> mortalCharacter;
    std::vector<int32_t> increasingValuesPerLevel;

    void OnStart() override;

  private:
    void OnLevel(int32_t level);
};

} // namespace game
