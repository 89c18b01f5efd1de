#pragma once
// The balancing values of the meta game as the text resource "configuration" writes them: energy, the
// star bonus and penalty of a match, the star road and the supporting chest. Read leniently (keys match
// exactly, then regardless of case; unknown keys are ignored; absent numbers are 0 and absent arrays
// empty) and turned into GameConfigModel, which is what the game uses.
#include "game/progress/RewardItemConfig.h"
#include "game/progress/StarRoadLevel.h"

#include "engine/serial/RecordCodec.h"

#include <cstdint>
#include <vector>

namespace game
{

struct GameConfig
{
    std::int32_t MaxEnergy = 0;
    std::int32_t StarBadgeSessionEnergyCost = 0;
    // Element k-1: the extra stars for a match that ends with k badges collected.
    std::vector<std::int32_t> StarsCollectingBonus;
    std::int32_t StarsLoseCount = 0;
    std::vector<StarRoadLevel> StarRoadLevels;
    std::vector<RewardItemConfig> SupportingRewards;
};

} // namespace game

template <> struct engine::RecordFields<game::GameConfig>
{
    static const RecordCodec<game::GameConfig>& Get();
};
