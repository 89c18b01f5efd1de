/*
 * Ties the field names of a chest element to the members of its record. All members but RewardType
 * are optional, so a missing number can be told apart from a 0.
 */
#include "game/progress/RewardItemConfig.h"

const engine::RecordCodec<game::RewardItemConfig>& engine::RecordFields<game::RewardItemConfig>::Get()
{
    using game::RewardItemConfig;
    // A function-local static: built once, on first use, then returned by reference.
    static const auto codec = RecordCodec<RewardItemConfig>()
                                  .Field("RewardType", &RewardItemConfig::RewardType)
                                  .Field("MinCount", &RewardItemConfig::MinCount)
                                  .Field("MaxCount", &RewardItemConfig::MaxCount)
                                  .Field("Count", &RewardItemConfig::Count)
                                  .Field("Probability", &RewardItemConfig::Probability)
                                  .Field("CharacterId", &RewardItemConfig::CharacterId);
    return codec;
}
