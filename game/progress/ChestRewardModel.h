#pragma once
// A chest: a list of rewards, each granted with its own chance and amount. A chest never holds a chest
// (such an element is none). Star-road chests are always opened.
#include "game/progress/IRewardConfigModel.h"
#include "game/progress/RewardConfig.h"

namespace game
{

class ChestRewardModel final : public IRewardConfigModel
{
  public:
    explicit ChestRewardModel(const RewardConfig& config);

    const std::string& RewardType() const override { return rewardType_; }
    std::optional<std::int32_t> Probability() const override { return probability_; }
    const std::optional<std::string>& Icon() const override { return icon_; }
    // In configuration order; an entry is null where the element's type was not recognised.
    const RewardModelList& Items() const { return items_; }

  private:
    std::string rewardType_;
    std::optional<std::int32_t> probability_;
    std::optional<std::string> icon_;
    RewardModelList items_;
};

} // namespace game
