#pragma once
#include "engine/serial/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace game
{

// What kind of thing a Target is. Ranges, traps, damage areas and healing spots each list the kinds
// they react to; the values are fixed because scene files and saved templates may carry them.
enum class TargetType : int32_t
{
    Player = 0,     // the hero; locked chests react only to this kind
    Enemy = 1,      // enemy heroes
    Targets = 2,    // training dummies and the like: a ricochet never bounces on from one
    Activation = 3, // no behaviour of its own
};

} // namespace game

template <> struct engine::EnumNames<game::TargetType>
{
    static constexpr std::array<std::pair<game::TargetType, std::string_view>, 4> values{{
        {game::TargetType::Player, "Player"},
        {game::TargetType::Enemy, "Enemy"},
        {game::TargetType::Targets, "Targets"},
        {game::TargetType::Activation, "Activation"},
    }};
};
