#pragma once
// One owned hero in the progress document: an element of "CharactersProgress". Field order is the
// key order of the stored document.
#include "engine/serial/RecordCodec.h"

#include <cstdint>
#include <string>

namespace game
{

struct CharacterGameState
{
    std::string Id;
    std::int32_t StarCount = 0;
    std::int32_t TokensCount = 0;
    std::int32_t Level = 0;
    bool HasBeenSeen = false;

    bool operator==(const CharacterGameState&) const = default;
};

} // namespace game

template <> struct engine::RecordFields<game::CharacterGameState>
{
    static const RecordCodec<game::CharacterGameState>& Get();
};
