#pragma once
// Where something sits inside a rectangle: text inside its label, the block of
// children inside a layout group.
#include "engine/serial/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine
{

enum class UiAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 for left/upper, 0.5 for center/middle, 1 for right/lower.
inline float HorizontalFraction(UiAlignment a)
{
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float VerticalFraction(UiAlignment a)
{
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace engine

template <> struct engine::EnumNames<engine::UiAlignment>
{
    static constexpr std::array<std::pair<engine::UiAlignment, std::string_view>, 9> values{{
        {engine::UiAlignment::UpperLeft, "UpperLeft"},
        {engine::UiAlignment::UpperCenter, "UpperCenter"},
        {engine::UiAlignment::UpperRight, "UpperRight"},
        {engine::UiAlignment::MiddleLeft, "MiddleLeft"},
        {engine::UiAlignment::MiddleCenter, "MiddleCenter"},
        {engine::UiAlignment::MiddleRight, "MiddleRight"},
        {engine::UiAlignment::LowerLeft, "LowerLeft"},
        {engine::UiAlignment::LowerCenter, "LowerCenter"},
        {engine::UiAlignment::LowerRight, "LowerRight"},
    }};
};
