/*
 * Builds a chest from its configuration, with the probability fixed at 100.
 */
#include "game/progress/ChestRewardModel.h"

#include "game/progress/RewardModelFactory.h"

namespace game
{

ChestRewardModel::ChestRewardModel(const RewardConfig& config)
    : rewardType_(config.RewardType), probability_(100), icon_(config.Icon)
{
    items_.reserve(config.Items.size());
    for (const RewardItemConfig& item : config.Items)
    {
        // Null results are kept, so item i still matches configured item i.
        items_.push_back(RewardModelFromItem(item));
    }
}

} // namespace game
