#pragma once
// The hero's attack style. The values are fixed: hero templates carry them.
#include "engine/serial/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game
{

enum class PlayerType : int32_t
{
    Warrior = 0, // melee blows on animation events, every target in range at once
    Archer = 1,  // a draw-aim-release loop, one arrow a cycle at the nearest target
    Caster = 2,  // a casting loop, one spell a cast above the nearest target
};

} // namespace game

template <> struct engine::EnumNames<game::PlayerType>
{
    static constexpr std::array<std::pair<game::PlayerType, std::string_view>, 3> values{{
        {game::PlayerType::Warrior, "Warrior"},
        {game::PlayerType::Archer, "Archer"},
        {game::PlayerType::Caster, "Caster"},
    }};
};
