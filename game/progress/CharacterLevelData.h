#pragma once
// One step of a hero's upgrade table: entry i of CharacterData::Levels takes the hero from level i to
// level i + 1. Written in a hero's data file as {"TokensCount": 10, "MoneyCount": 100, ...}.
#include "engine/serial/RecordCodec.h"

#include <cstdint>

namespace game
{

struct CharacterLevelData
{
    // Tokens this step adds to the hero's token threshold (tokens are a running total).
    std::int32_t TokensCount = 0;
    // Coins the step costs.
    std::int32_t MoneyCount = 0;
    std::int32_t HealthUpgradePoints = 0;
    std::int32_t AttackUpgradePoints = 0;

    bool operator==(const CharacterLevelData&) const = default;
};

} // namespace game

template <> struct engine::RecordFields<game::CharacterLevelData>
{
    static const RecordCodec<game::CharacterLevelData>& Get();
};
