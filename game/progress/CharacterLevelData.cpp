/*
 * Maps the four numbers of an upgrade step to their JSON keys, using the codec's default field
 * handling instead of the clamping reader that the progress records name.
 */
#include "game/progress/CharacterLevelData.h"

const engine::RecordCodec<game::CharacterLevelData>& engine::RecordFields<game::CharacterLevelData>::Get()
{
    using game::CharacterLevelData;
    static const auto codec = RecordCodec<CharacterLevelData>()
                                  .Field("TokensCount", &CharacterLevelData::TokensCount)
                                  .Field("MoneyCount", &CharacterLevelData::MoneyCount)
                                  .Field("HealthUpgradePoints", &CharacterLevelData::HealthUpgradePoints)
                                  .Field("AttackUpgradePoints", &CharacterLevelData::AttackUpgradePoints);
    return codec;
}
