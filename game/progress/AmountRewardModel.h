#pragma once
// The shared shape of the coins, crystals and tokens rewards: a fixed amount, or one drawn from
// MinCount (included) to MaxCount (excluded), granted with a chance.
#include "game/progress/IRewardConfigModel.h"
#include "game/progress/RewardConfig.h"
#include "game/progress/RewardItemConfig.h"

namespace game
{

class AmountRewardModel : public IRewardConfigModel
{
  public:
    // A star-road reward: always granted, always its fixed "Count".
    explicit AmountRewardModel(const RewardConfig& config);
    // A chest or supporting element: "Count" wins when present; otherwise the drawn range, whose ends
    // fall back to "Count" and then to 0.
    explicit AmountRewardModel(const RewardItemConfig& config);

    const std::string& RewardType() const override { return rewardType_; }
    std::optional<std::int32_t> Count() const { return count_; }
    std::int32_t MinCount() const { return minCount_; }
    std::int32_t MaxCount() const { return maxCount_; }
    // The smallest and the largest amount a grant can give: the fixed count when there is one,
    // else MinCount to MaxCount - 1 (MinCount alone when the range is empty), as the grant draws.
    struct Amounts
    {
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
    };
    Amounts GrantedAmounts() const;
    std::optional<std::int32_t> Probability() const override { return probability_; }
    const std::optional<std::string>& Icon() const override { return icon_; }

  private:
    std::string rewardType_;
    std::optional<std::int32_t> count_;
    std::int32_t minCount_ = 0;
    std::int32_t maxCount_ = 0;
    std::optional<std::int32_t> probability_;
    std::optional<std::string> icon_;
};

} // namespace game
