#pragma once
// Turns configuration records into reward models by their reward type. An unrecognised type (and,
// for chest elements, "chest") gives null: such a reward grants nothing.
#include "game/progress/IRewardConfigModel.h"
#include "game/progress/RewardConfig.h"
#include "game/progress/RewardItemConfig.h"

namespace game
{

// The reward of a star-road level.
RewardModelPtr RewardModelFromLevel(const RewardConfig& config);
// An element of a chest or of the supporting chest.
RewardModelPtr RewardModelFromItem(const RewardItemConfig& config);

} // namespace game
