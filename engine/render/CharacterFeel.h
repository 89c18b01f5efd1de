#pragma once
// What the 3D pass adds to a character for the game's feel: the pale flash of a fresh hit on its
// figure, and the soft round shadow it stands on (two faint discs, the inner darker, so the edge
// fades rather than cuts).
#include "engine/render/CharacterFigure.h"
#include "engine/render/MeshLibrary.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <vector>

namespace engine
{

class SceneObject;

struct CharacterFeel
{
    static constexpr float kShadowRadius = 0.55f; // world units, at the figure's scale of 1
    static constexpr float kShadowAlpha = 0.22f;  // of each of the two discs

    // Turns the figure's parts towards white by `amount` (0 to 1) and lets them glow.
    static void Flash(std::vector<FigurePart>& parts, float amount);
    // The shadow's discs under a figure drawn with `model`, just above the ground.
    static std::array<MeshInstance, 2> Shadow(const glm::mat4& model);
    // The flash `object` shows at `now`: its own, or the nearest one above it.
    static float FlashOf(const SceneObject& object, double now);
};

} // namespace engine
