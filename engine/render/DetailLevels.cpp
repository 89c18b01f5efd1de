#include "engine/render/DetailLevels.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace engine
{
namespace
{

// 24 x 12 is smooth at any size a phone shows; 4 x 2 is an octahedron, all a
// two-pixel eye needs.
constexpr std::array<MeshDetail, DetailLevels::kInLibrary> kDetails = {
    MeshDetail{24, 12}, MeshDetail{12, 6}, MeshDetail{6, 4}, MeshDetail{4, 2}, MeshDetail{10, 6}};

// How a polygon through points spaced evenly in angle, starting at angle 0,
// strays from an ellipse: a chord spanning `step` leaves the gap
// 1 - cos(step / 2) on a unit circle, and stretching the circle into the
// ellipse scales a gap across a chord by a * b over the stretched chord's
// length, sqrt(a^2 sin^2 m + b^2 cos^2 m) at the chord's middle angle m. That
// is widest at the middle with the smallest sin^2 (when a > b) or the largest
// (when a < b), so only those two matter.
struct ChordSpacing
{
    float unitGap = 0.0f;
    float sin2Min = 0.0f;
    float sin2Max = 0.0f;

    ChordSpacing() = default;
    ChordSpacing(float step, float span)
    {
        unitGap = 1.0f - std::cos(step / 2.0f);
        sin2Min = 1.0f;
        for (float m = step / 2.0f; m < span; m += step)
        {
            const float s = std::sin(m);
            sin2Min = std::min(sin2Min, s * s);
            sin2Max = std::max(sin2Max, s * s);
        }
    }

    // The widest gap on the ellipse of half-axes `a` (along cos) and `b` (along sin).
    float Gap(float a, float b) const
    {
        const float s2 = a > b ? sin2Min : sin2Max;
        const float chord = std::sqrt(a * a * s2 + b * b * (1.0f - s2));
        return chord > 0.0f ? unitGap * a * b / chord : 0.0f;
    }
};

struct LevelSpacing
{
    ChordSpacing around;     // the cross-section
    ChordSpacing discAround; // a disc's outline, twice as many points
    ChordSpacing poles;      // pole to pole
};

const std::array<LevelSpacing, DetailLevels::kInLibrary>& Spacings()
{
    static const std::array<LevelSpacing, DetailLevels::kInLibrary> spacings = []
    {
        std::array<LevelSpacing, DetailLevels::kInLibrary> all{};
        const float tau = glm::two_pi<float>();
        const float pi = glm::pi<float>();
        for (size_t level = 0; level < all.size(); ++level)
        {
            const MeshDetail d = kDetails[level];
            all[level].around = ChordSpacing(tau / static_cast<float>(d.segments), tau);
            all[level].discAround = ChordSpacing(tau / static_cast<float>(d.segments * 2), tau);
            all[level].poles = ChordSpacing(pi / static_cast<float>(d.rings), pi);
        }
        return all;
    }();
    return spacings;
}

} // namespace

MeshDetail DetailLevels::Detail(int level)
{
    assert(level >= 0 && level < kInLibrary && "DetailLevels::Detail: no such level");
    return kDetails[static_cast<size_t>(std::clamp(level, 0, kInLibrary - 1))];
}

glm::vec3 DetailLevels::RadiiPixels(const glm::mat4& model, float pixelsPerUnit)
{
    return 0.5f * pixelsPerUnit *
           glm::vec3(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2])));
}

float DetailLevels::ErrorPixels(MeshKind kind, int level, glm::vec3 radii)
{
    if (!IsRound(kind))
    {
        return 0.0f;
    }
    const LevelSpacing& spacing = Spacings()[static_cast<size_t>(std::clamp(level, 0, kInLibrary - 1))];
    // Around the axis: the cross-section, an ellipse of the x and z half-axes.
    float gap = (kind == MeshKind::Disc || kind == MeshKind::GroundDisc ? spacing.discAround : spacing.around)
                    .Gap(radii.x, radii.z);
    if (kind == MeshKind::Sphere || kind == MeshKind::Capsule)
    {
        // Pole to pole: the ends, as wide as the widest cross-section and as tall as the y half-axis.
        gap = std::max(gap, spacing.poles.Gap(radii.y, std::max(radii.x, radii.z)));
    }
    return gap;
}

int DetailLevels::Within(MeshKind kind, glm::vec3 radii, float tolerance)
{
    if (!IsRound(kind))
    {
        return 0;
    }
    for (int level = kCount - 1; level > 0; --level)
    {
        if (ErrorPixels(kind, level, radii) <= tolerance)
        {
            return level;
        }
    }
    return 0;
}

int DetailLevels::Settle(MeshKind kind, glm::vec3 radii, int held)
{
    const int coarsest = For(kind, radii);
    if (held < 0 || held > coarsest)
    {
        return coarsest; // new, or grown past its cut: no holding on to a cut that strays
    }
    return std::max(held, Within(kind, radii, kSettlePixels));
}

} // namespace engine
