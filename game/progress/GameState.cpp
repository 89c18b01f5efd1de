/*
 * Describes the stored form of the progress record: a table pairs each key with its member and,
 * for numbers and dates, with the functions that read and write it.
 */
#include "game/progress/GameState.h"

#include "game/progress/ProgressFieldCodecs.h"

const engine::RecordCodec<game::GameState>& engine::RecordFields<game::GameState>::Get()
{
    using game::GameState;
    // Built on the first call and shared afterwards. The strings are the stored keys: with one
    // renamed, values already saved under the old key would no longer be read.
    static const auto codec =
        RecordCodec<GameState>()
            .Field("TotalStarCount", &GameState::TotalStarCount, game::ReadClampedInt32, game::WriteInt32)
            .Field("Energy", &GameState::Energy, game::ReadAmountInt32, game::WriteInt32)
            .Field("Coins", &GameState::Coins, game::ReadAmountInt32, game::WriteInt32)
            .Field("Crystals", &GameState::Crystals, game::ReadAmountInt32, game::WriteInt32)
            .Field("StarRoadReceivedRewards", &GameState::StarRoadReceivedRewards, game::ReadClampedInt32List,
                   game::WriteInt32List)
            .Field("CharactersProgress", &GameState::CharactersProgress)
            .Field("SelectedCharacter", &GameState::SelectedCharacter)
            .Field("LastSupportedRewardShown", &GameState::LastSupportedRewardShown,
                   game::ReadOptionalDateTime, game::WriteOptionalDateTime)
            .Field("LastSupportedRewardClaim", &GameState::LastSupportedRewardClaim,
                   game::ReadOptionalDateTime, game::WriteOptionalDateTime);
    return codec;
}
