#pragma once
// Which weapon set a character's animator uses. The numbers are what the
// animator's "WeaponType_int" compares against, hence the gaps.
#include "engine/serial/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game
{

enum class WeaponType : int32_t
{
    BareHand = 0,
    Bow = 11,
    Melee = 12,
    Staff = 13,
};

} // namespace game

template <> struct engine::EnumNames<game::WeaponType>
{
    static constexpr std::array<std::pair<game::WeaponType, std::string_view>, 4> values{{
        {game::WeaponType::BareHand, "BareHand"},
        {game::WeaponType::Bow, "Bow"},
        {game::WeaponType::Melee, "Melee"},
        {game::WeaponType::Staff, "Staff"},
    }};
};
