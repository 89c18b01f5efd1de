#pragma once
// Sums over the first `level` entries of a hero's upgrade table (all of them when `level` is past the
// end, none when it is 0 or less). For a hero at level L:
//   - the token threshold of its next step is AccumulativeTokensCount(data, L + 1);
//   - a next step exists when AccumulativeTokensCount(data, L) < AccumulativeTokensCount(data, L + 1);
//   - its in-match bonuses are HealthBonus(data, L) and AttackBonus(data, L).
// Sums are taken in 64 bits and clamped to the 32-bit range, so a silly table cannot overflow.
#include <cstdint>

namespace game
{

class CharacterData;

class CharacterDataHelper
{
  public:
    static std::int32_t AccumulativeTokensCount(const CharacterData& characterData, std::int32_t level);
    static std::int32_t HealthBonus(const CharacterData& characterData, std::int32_t level);
    static std::int32_t AttackBonus(const CharacterData& characterData, std::int32_t level);
};

} // namespace game
