#pragma once
// One hero of the catalogue (a data asset in assets/data/): its id, portrait, name, the model the
// spawners copy, and its upgrade table. The id is what the progress document stores.
#include "game/progress/CharacterLevelData.h"

#include "engine/scene/DataAsset.h"
#include "engine/scene/TemplateRef.h"

#include <string>
#include <vector>

namespace game
{

class CharacterData final : public engine::DataAsset
{
  public:
    std::string Id;
    // Picture id of the hero's portrait.
    std::string Icon;
    // Shown to the player.
    std::string Name;
    // The hero's model; null until the hero templates exist.
    engine::TemplateRef<> Template;
    // Entry i is the step from level i to level i + 1; a hero's level runs from 0 to Levels.size().
    std::vector<CharacterLevelData> Levels;
};

} // namespace game
