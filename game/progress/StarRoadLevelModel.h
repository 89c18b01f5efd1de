#pragma once
#include "game/progress/IRewardConfigModel.h"

#include <cstdint>

namespace game
{

// One level of the star road as the game uses it.
struct StarRoadLevelModel
{
    // Star total at which the level is reached.
    std::int32_t StarCount = 0;
    // Null when the level has no reward or one of an unrecognised type.
    RewardModelPtr Reward;
};

} // namespace game
