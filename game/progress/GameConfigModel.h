#pragma once
// The configuration as the game uses it: read-only once built, every reward already a model. The
// progress store builds one when it is created and hands it out through Config().
#include "game/progress/GameConfig.h"
#include "game/progress/IRewardConfigModel.h"
#include "game/progress/StarRoadLevelModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class World;
}

namespace game
{

struct GameConfigModel
{
    // Name of the text resource the configuration ships as (assets/resources/configuration.json).
    static constexpr std::string_view ResourceName = "configuration";

    std::int32_t MaxEnergy = 0;
    std::int32_t StarBadgeSessionEnergyCost = 0;
    // Level 0 first.
    std::vector<StarRoadLevelModel> StarRoadLevels;
    // Entries may be null (unrecognised reward types).
    RewardModelList SupportingRewards;
    // Element k-1: the extra stars for k badges collected.
    std::vector<std::int32_t> StarsCollectingBonus;
    std::int32_t StarsLoseCount = 0;

    static GameConfigModel FromConfig(const GameConfig& config);
};

// Reads and converts configuration text. `fileName` names the text in error messages. On a fault
// returns null and sets *error to every problem found, each naming the file and the place:
//   "resources/configuration.json: /StarRoadLevels/2/StarCount: expected a 32-bit integer"
std::shared_ptr<const GameConfigModel> ParseGameConfig(std::string_view text, std::string_view fileName,
                                                       std::string* error);

// Loads the resource "configuration" of `world`. The start-up path calls this first and stops the game
// with the error when it fails: nothing of the meta game works without it.
std::shared_ptr<const GameConfigModel> LoadGameConfig(engine::World& world, std::string* error);

} // namespace game
