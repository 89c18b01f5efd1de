/*
 * Maps a hero's saved progress to named record fields, giving each number its own read and write
 * functions.
 */
#include "game/progress/CharacterGameState.h"

#include "game/progress/ProgressFieldCodecs.h"

const engine::RecordCodec<game::CharacterGameState>& engine::RecordFields<game::CharacterGameState>::Get()
{
    using game::CharacterGameState;
    // Static because Get returns a reference: the codec is built on the first call and the same
    // one serves later calls.
    static const auto codec =
        RecordCodec<CharacterGameState>()
            .IdField("Id", &CharacterGameState::Id)
            .Field("StarCount", &CharacterGameState::StarCount, game::ReadClampedInt32, game::WriteInt32)
            .Field("TokensCount", &CharacterGameState::TokensCount, game::ReadAmountInt32, game::WriteInt32)
            .Field("Level", &CharacterGameState::Level, game::ReadClampedInt32, game::WriteInt32)
            .Field("HasBeenSeen", &CharacterGameState::HasBeenSeen);
    return codec;
}
