#pragma once
// The kind of melee swing; its number is written to "MeleeType_int".
#include "engine/serial/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game
{

enum class MeleeType : int32_t
{
    Stab = 0,
    OneHanded = 1,
    TwoHanded = 2,
};

} // namespace game

template <> struct engine::EnumNames<game::MeleeType>
{
    static constexpr std::array<std::pair<game::MeleeType, std::string_view>, 3> values{{
        {game::MeleeType::Stab, "Stab"},
        {game::MeleeType::OneHanded, "OneHanded"},
        {game::MeleeType::TwoHanded, "TwoHanded"},
    }};
};
