#pragma once
// One level of the star road, as the configuration text writes it.
#include "game/progress/RewardConfig.h"

#include "engine/serial/RecordCodec.h"

#include <cstdint>
#include <optional>

namespace game
{

struct StarRoadLevel
{
    // Star total at which the level is reached.
    std::int32_t StarCount = 0;
    // A level without a reward object grants nothing.
    std::optional<RewardConfig> Reward;
};

} // namespace game

template <> struct engine::RecordFields<game::StarRoadLevel>
{
    static const RecordCodec<game::StarRoadLevel>& Get();
};
