#pragma once
// What every reward of the configuration is once it is read: coins, crystals or tokens (an amount),
// a chest (a list of rewards, each with its own chance) or a hero card. Models are immutable and
// shared: the star-road popup and the reward screens keep them as long as they show them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

// Reward type words, compared as exact, case-sensitive text.
namespace RewardTypes
{
inline constexpr std::string_view Coins = "coins";
inline constexpr std::string_view Crystals = "crystals";
inline constexpr std::string_view Tokens = "tokens";
inline constexpr std::string_view Chest = "chest";
inline constexpr std::string_view Character = "character";
} // namespace RewardTypes

class IRewardConfigModel
{
  public:
    virtual ~IRewardConfigModel() = default;

    virtual const std::string& RewardType() const = 0;
    // Chance in percent that the reward is granted (a draw of 0..99 not above it); none means always.
    virtual std::optional<std::int32_t> Probability() const = 0;
    // Picture id; only chests have one.
    virtual const std::optional<std::string>& Icon() const = 0;
};

// A reward that may be none: an unrecognised reward type in the configuration grants nothing.
using RewardModelPtr = std::shared_ptr<const IRewardConfigModel>;
using RewardModelList = std::vector<RewardModelPtr>;

} // namespace game
