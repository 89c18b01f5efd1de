#pragma once
// One element of a chest or of the supporting chest, as the configuration text writes it. The game
// works with the model made from it (RewardModelFactory.h), never with this record directly.
#include "engine/serial/RecordCodec.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game
{

struct RewardItemConfig
{
    std::string RewardType;
    std::optional<std::int32_t> MinCount;
    // Exclusive upper end of a drawn amount.
    std::optional<std::int32_t> MaxCount;
    // A fixed amount; wins over the drawn one.
    std::optional<std::int32_t> Count;
    // Percent; absent means always.
    std::optional<std::int32_t> Probability;
    std::optional<std::string> CharacterId;
};

} // namespace game

template <> struct engine::RecordFields<game::RewardItemConfig>
{
    static const RecordCodec<game::RewardItemConfig>& Get();
};
