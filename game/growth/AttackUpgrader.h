#pragma once
// Each new level in a match adds a fixed amount to the hero's attack power: entry i of the table is
// what reaching level i + 1 adds (entry 0 is never used). Only the level that Level announces counts,
// so an award that jumps from level 1 to 3 adds level 3's entry alone, and a hero that starts at a
// carried-over level gets that level's entry once, when it starts.
//
// A level the table does not reach adds nothing and says so in the log; the growth of the other
// levels, and the award that raised the level, go on as usual.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace game
{

class CharacterExperience;
class PlayerController;

class AttackUpgrader final : public engine::Component
{
  public:
    // Fields, set on the hero.
    engine::Ref<CharacterExperience> characterExperience;
    engine::Ref<PlayerController> playerController;
    std::vector<int32_t> increasingValuesPerLevel;

    void OnStart() override;

  private:
    void OnLevel(int32_t level);
};

} // namespace game
