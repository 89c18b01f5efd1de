/*
 * Ties the field names of a star-road reward, chest contents included, to the members of its
 * record.
 */
#include "game/progress/RewardConfig.h"

const engine::RecordCodec<game::RewardConfig>& engine::RecordFields<game::RewardConfig>::Get()
{
    using game::RewardConfig;
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const auto codec = RecordCodec<RewardConfig>()
                                  .Field("RewardType", &RewardConfig::RewardType)
                                  .Field("Count", &RewardConfig::Count)
                                  .Field("Icon", &RewardConfig::Icon)
                                  .Field("CharacterId", &RewardConfig::CharacterId)
                                  .Field("Items", &RewardConfig::Items);
    return codec;
}
