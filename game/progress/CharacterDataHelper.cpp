/*
 * The three public sums share one loop, SumFirst, and differ only in the CharacterLevelData field
 * they hand it as a member pointer.
 */
#include "game/progress/CharacterDataHelper.h"

#include "game/progress/CharacterData.h"

#include <algorithm>
#include <limits>

namespace game
{

namespace
{
// With token costs 10, 20 and 40, level 2 gives 30, level 5 gives 70 and level -1 gives 0.
std::int32_t SumFirst(const CharacterData& characterData, std::int32_t level,
                      std::int32_t CharacterLevelData::*field)
{
    const auto& levels = characterData.Levels;
    // Levels of 0 or less are sorted out before the cast, since -1 as size_t would be huge and
    // select the whole table.
    const std::size_t count = level <= 0 ? 0 : std::min(levels.size(), static_cast<std::size_t>(level));
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        sum += levels[i].*field;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

std::int32_t CharacterDataHelper::AccumulativeTokensCount(const CharacterData& characterData,
                                                          std::int32_t level)
{
    return SumFirst(characterData, level, &CharacterLevelData::TokensCount);
}

std::int32_t CharacterDataHelper::HealthBonus(const CharacterData& characterData, std::int32_t level)
{
    return SumFirst(characterData, level, &CharacterLevelData::HealthUpgradePoints);
}

std::int32_t CharacterDataHelper::AttackBonus(const CharacterData& characterData, std::int32_t level)
{
    return SumFirst(characterData, level, &CharacterLevelData::AttackUpgradePoints);
}

} // namespace game
