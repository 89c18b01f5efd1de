/*
 * Reduces both kinds of configuration to the same fields, so that GrantedAmounts needs only count_
 * to tell a fixed amount from a drawn one.
 */
#include "game/progress/AmountRewardModel.h"

namespace game
{

AmountRewardModel::AmountRewardModel(const RewardConfig& config)
    : rewardType_(config.RewardType), count_(config.Count), minCount_(config.Count), maxCount_(config.Count),
      probability_(100)
{
}

AmountRewardModel::AmountRewardModel(const RewardItemConfig& config)
    : rewardType_(config.RewardType), count_(config.Count),
      minCount_(config.MinCount.value_or(config.Count.value_or(0))),
      maxCount_(config.MaxCount.value_or(config.Count.value_or(0))), probability_(config.Probability)
{
}

AmountRewardModel::Amounts AmountRewardModel::GrantedAmounts() const
{
    if (count_)
    {
        return {*count_, *count_};
    }
    // A range of 5 to 10 gives 5 and 9.
    return {minCount_, maxCount_ > minCount_ ? maxCount_ - 1 : minCount_};
}

} // namespace game
