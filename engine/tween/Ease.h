#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out. OutBack
// overshoots past 1 near the end, which is the point of it.
#include "engine/serial/EnumNames.h"

#include <array>
#include <string_view>
#include <utility>

namespace engine
{

enum class Ease
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutBack,
};

// `t` is clamped to [0, 1]; every curve gives exactly 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

} // namespace engine

template <> struct engine::EnumNames<engine::Ease>
{
    static constexpr std::array<std::pair<engine::Ease, std::string_view>, 5> values{{
        {engine::Ease::Linear, "Linear"},
        {engine::Ease::InQuad, "InQuad"},
        {engine::Ease::OutQuad, "OutQuad"},
        {engine::Ease::InOutQuad, "InOutQuad"},
        {engine::Ease::OutBack, "OutBack"},
    }};
};
