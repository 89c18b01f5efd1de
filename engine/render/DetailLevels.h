#pragma once
// Which cut of a round primitive to draw, picked from how big it is on screen.
// A part is drawn with the fewest sides that keep its outline within a pixel
// of the true curve, so a crowd of figures twenty-odd pixels tall costs a few
// hundred triangles each while a close-up keeps the fine cut. Switching
// between two cuts moves the outline by less than that pixel, and a part
// that has switched holds its cut until it has grown or shrunk well past the
// switch (Settle): a limb whose length breathes with the walk would otherwise
// flip between two cuts every few steps, and a flip, small as it is, catches
// the eye where a still difference does not.
//
// Shapes are measured on their own axes: a limb is a capsule thin across and
// long along its axis, and the flat sides of a thin, long cut stray from its
// outline by much less than they would on a ball as long as the limb.
//
// Levels run from 0 (finest) to kCount - 1 (coarsest). One more cut,
// kFixedFigureLevel, is the single cut the renderer gave every figure part
// before sizes mattered; only the benchmark's comparison with that renderer
// still draws it.
#include "engine/render/PrimitiveGeometry.h"

#include <glm/glm.hpp>

namespace engine
{

class DetailLevels
{
  public:
    static constexpr int kCount = 4;
    static constexpr int kFixedFigureLevel = kCount;
    static constexpr int kInLibrary = kCount + 1; // the cuts the mesh library builds
    static constexpr float kTolerancePixels = 1.0f;
    // A part drawn finer than it needs goes coarser only once the coarser cut
    // keeps within this: the band between the two is where a cut is held.
    static constexpr float kSettlePixels = 0.75f;

    static MeshDetail Detail(int level);

    // The half-axes in pixels of a unit `kind` drawn with `model` (its x, y
    // and z, where 0.5 is the unit shapes' radius), where one world unit spans
    // `pixelsPerUnit` pixels.
    static glm::vec3 RadiiPixels(const glm::mat4& model, float pixelsPerUnit);
    // How far, in pixels, the outline of cut `level` strays inside the true
    // shape with those half-axes; 0 for shapes that are not round.
    static float ErrorPixels(MeshKind kind, int level, glm::vec3 radii);
    // The coarsest level that keeps within kTolerancePixels.
    static int For(MeshKind kind, glm::vec3 radii) { return Within(kind, radii, kTolerancePixels); }
    // The coarsest level that keeps within `tolerance` pixels.
    static int Within(MeshKind kind, glm::vec3 radii, float tolerance);
    // The level for a shape that was drawn at `held` last frame (-1: not
    // drawn): `held` while it stays within kTolerancePixels and a coarser cut
    // would not yet keep within kSettlePixels. Whatever `held` is, the level
    // returned keeps within kTolerancePixels.
    static int Settle(MeshKind kind, glm::vec3 radii, int held);
    static int ForRadius(MeshKind kind, float radiusPixels) { return For(kind, glm::vec3(radiusPixels)); }
};

} // namespace engine
