#pragma once
// What the 3D pass adds to a character for the game's feel: the pale flash of a fresh hit on its
// figure, and the soft round shadow it stands on: one faint disc, see-through so the ground shows
// through it. (Two discs, for an edge that fades, cost the crowd's frame a fifth more on llvmpipe.)
#include "engine/render/CharacterFigure.h"
#include "engine/render/MeshLibrary.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine
{

class SceneObject;

struct CharacterFeel
{
    static constexpr float kShadowRadius = 0.55f; // world units, at the figure's scale of 1
    static constexpr float kShadowAlpha = 0.3f;
    // A faint shadow's edge may stray this far from round: the crowd's 200 shadows then cost a
    // tenth of the triangles the exact cut would.
    static constexpr float kShadowTolerancePixels = 3.0f;

    // Turns the figure's parts towards white by `amount` (0 to 1) and lets them glow.
    static void Flash(std::vector<FigurePart>& parts, float amount);
    // The shadow's disc under a figure drawn with `model`, just above the ground.
    static MeshInstance Shadow(const glm::mat4& model);
    // The flash `object` shows at `now`: its own, or the nearest one above it.
    static float FlashOf(const SceneObject& object, double now);
};

} // namespace engine
