#pragma once
// A hero card: gives the player the hero with CharacterId unless it is owned already.
#include "game/progress/IRewardConfigModel.h"
#include "game/progress/RewardConfig.h"
#include "game/progress/RewardItemConfig.h"

namespace game
{

class CharacterCardRewardModel final : public IRewardConfigModel
{
  public:
    // A star-road card has no chance: it is granted unless the hero is owned.
    explicit CharacterCardRewardModel(const RewardConfig& config);
    explicit CharacterCardRewardModel(const RewardItemConfig& config);

    const std::string& RewardType() const override { return rewardType_; }
    std::optional<std::int32_t> Probability() const override { return probability_; }
    const std::optional<std::string>& Icon() const override { return icon_; }
    // Empty when the configuration names no hero.
    const std::string& CharacterId() const { return characterId_; }

  private:
    std::string rewardType_;
    std::optional<std::int32_t> probability_;
    std::optional<std::string> icon_;
    std::string characterId_;
};

} // namespace game
