#pragma once
// The reward of one star-road level, as the configuration text writes it.
#include "game/progress/RewardItemConfig.h"

#include "engine/serial/RecordCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game
{

struct RewardConfig
{
    std::string RewardType;
    std::int32_t Count = 0;
    // Picture id of a chest ("smallChest").
    std::optional<std::string> Icon;
    std::optional<std::string> CharacterId;
    // Contents of a chest.
    std::vector<RewardItemConfig> Items;
};

} // namespace game

template <> struct engine::RecordFields<game::RewardConfig>
{
    static const RecordCodec<game::RewardConfig>& Get();
};
