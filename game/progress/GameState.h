#pragma once
// The player's whole progress as one plain record, stored as one compact JSON document. The field
// order below is the key order of that document, which other builds of the game read too: change it
// only together with every reader.
#include "game/progress/CharacterGameState.h"
#include "game/progress/LocalDateTime.h"

#include "engine/serial/RecordCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game
{

struct GameState
{
    std::int32_t TotalStarCount = 0;
    std::int32_t Energy = 0;
    std::int32_t Coins = 0;
    std::int32_t Crystals = 0;
    // Star-road level indexes whose reward was granted, in the order granted.
    std::vector<std::int32_t> StarRoadReceivedRewards;
    // Owned heroes in the order they were acquired.
    std::vector<CharacterGameState> CharactersProgress;
    std::optional<std::string> SelectedCharacter;
    std::optional<DateTime> LastSupportedRewardShown;
    std::optional<DateTime> LastSupportedRewardClaim;

    bool operator==(const GameState&) const = default;
};

} // namespace game

template <> struct engine::RecordFields<game::GameState>
{
    static const RecordCodec<game::GameState>& Get();
};
