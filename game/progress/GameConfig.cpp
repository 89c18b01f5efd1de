/*
 * Maps the balancing values to their JSON keys. Signs are not looked at here: ParseGameConfig
 * rejects negative amounts afterwards, when it can still name their place in the text.
 */
#include "game/progress/GameConfig.h"

const engine::RecordCodec<game::GameConfig>& engine::RecordFields<game::GameConfig>::Get()
{
    using game::GameConfig;
    static const auto codec =
        RecordCodec<GameConfig>()
            .Field("MaxEnergy", &GameConfig::MaxEnergy)
            .Field("StarBadgeSessionEnergyCost", &GameConfig::StarBadgeSessionEnergyCost)
            .Field("StarsCollectingBonus", &GameConfig::StarsCollectingBonus)
            .Field("StarsLoseCount", &GameConfig::StarsLoseCount)
            .Field("StarRoadLevels", &GameConfig::StarRoadLevels)
            .Field("SupportingRewards", &GameConfig::SupportingRewards);
    return codec;
}
