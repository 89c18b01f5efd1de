/*
 * Maps the StarCount and Reward keys onto the record's members through one codec, built on first
 * use and shared afterwards.
 */
#include "game/progress/StarRoadLevel.h"

const engine::RecordCodec<game::StarRoadLevel>& engine::RecordFields<game::StarRoadLevel>::Get()
{
    using game::StarRoadLevel;
    static const auto codec = RecordCodec<StarRoadLevel>()
                                  .Field("StarCount", &StarRoadLevel::StarCount)
                                  .Field("Reward", &StarRoadLevel::Reward);
    return codec;
}
