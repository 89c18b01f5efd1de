/*
 * Both constructors copy the type and hero id from the configuration; only the RewardItemConfig
 * one fills probability_, and neither sets icon_.
 */
#include "game/progress/CharacterCardRewardModel.h"

namespace game
{

CharacterCardRewardModel::CharacterCardRewardModel(const RewardConfig& config)
    : rewardType_(config.RewardType), characterId_(config.CharacterId.value_or(""))
{
}

CharacterCardRewardModel::CharacterCardRewardModel(const RewardItemConfig& config)
    : rewardType_(config.RewardType), probability_(config.Probability),
      characterId_(config.CharacterId.value_or(""))
{
}

} // namespace game
