/*
 * Picks the model class for a configuration record by comparing its reward type with the known
 * names. Levels and chest elements share AmountOrCard, and only levels can also become a chest.
 */
#include "game/progress/RewardModelFactory.h"

#include "game/progress/CharacterCardRewardModel.h"
#include "game/progress/ChestRewardModel.h"
#include "game/progress/CoinsRewardModel.h"
#include "game/progress/CrystalsRewardModel.h"
#include "game/progress/TokensRewardModel.h"

#include <memory>

namespace game
{

namespace
{
// A template because the two record types are unrelated structs; each model constructor used here
// must accept both.
template <class Config> RewardModelPtr AmountOrCard(const Config& config)
{
    const std::string& type = config.RewardType;
    if (type == RewardTypes::Coins)
    {
        return std::make_shared<CoinsRewardModel>(config);
    }
    if (type == RewardTypes::Tokens)
    {
        return std::make_shared<TokensRewardModel>(config);
    }
    if (type == RewardTypes::Crystals)
    {
        return std::make_shared<CrystalsRewardModel>(config);
    }
    if (type == RewardTypes::Character)
    {
        return std::make_shared<CharacterCardRewardModel>(config);
    }
    return nullptr;
}
} // namespace

RewardModelPtr RewardModelFromLevel(const RewardConfig& config)
{
    // Tested only for levels, so an element of type chest falls through to null and chests cannot
    // nest through this factory.
    if (config.RewardType == RewardTypes::Chest)
    {
        return std::make_shared<ChestRewardModel>(config);
    }
    return AmountOrCard(config);
}

RewardModelPtr RewardModelFromItem(const RewardItemConfig& config)
{
    return AmountOrCard(config);
}

} // namespace game
