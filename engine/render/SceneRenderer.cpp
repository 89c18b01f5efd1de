/*
 * Draws the 3D part of a view: shapes, figures with their shadows, particle bursts, ribbons and
 * the ground grid. Prepare does the CPU half: Collect sorts the world's drawables into bins by
 * mesh kind and detail level and flattens them into instances_ and batches_, CollectLines fills
 * the ribbon batch, and the result is compared with the previous pass. Submit does the GL half
 * from those same lists, so it has to follow a Prepare. Freeze bakes the lists into one static
 * buffer, which DrawFrozen replays.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/render/CharacterFeel.h"
#include "engine/render/CharacterPose.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"

#include "engine/render/GlPlatform.h"
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace engine
{
namespace
{

// A mat4 attribute takes four locations, 2 to 5, so the colour follows at 6. For a scale of (2, 1,
// 1) the cofactor matrix is diag(1, 2, 2): the normal (1, 1, 0) becomes (1, 2, 0), still square to
// the stretched surface. With a Y scale of 0 an upward normal still points up, where an inverse
// would not exist.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColour;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColour;
out float vUnlit;
void main()
{
    // The cofactor matrix turns normals right under any scale, even a flat one.
    mat3 m = mat3(iModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal;
    vColour = iColour;
    vUnlit = iParams.x;
    // The point through the model first: a matrix times a point, twice, is
    // cheaper than a matrix times a matrix for every vertex.
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

// A sun from above and a little behind the usual camera, a sky/ground ambient
// so the shaded side is never black, tuned so a face looking straight up
// shows its colour as the designer chose it.
const char* kMeshFragment = R"(in vec3 vNormal;
in vec4 vColour;
in float vUnlit;
uniform vec3 uSun;
out vec4 fragColour;
void main()
{
    float len = length(vNormal);
    vec3 n = len > 1e-8 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(n, uSun), 0.0);
    float ambient = mix(0.38, 0.58, n.y * 0.5 + 0.5);
    float light = ambient + 0.5 * diffuse;
    vec3 lit = vColour.rgb * light;
    fragColour = vec4(mix(lit, vColour.rgb, clamp(vUnlit, 0.0, 1.0)), vColour.a);
}
)";

// The ground is a 2D quad: the second component of aPosition is world Z, and Y is fixed at 0. The
// grid is computed from vWorld, so moving uCentre slides the quad without sliding the lines.
const char* kGroundVertex = R"(layout(location = 0) in vec2 aPosition;
uniform mat4 uViewProjection;
uniform vec2 uCentre;
out vec2 vWorld;
void main()
{
    vWorld = aPosition + uCentre;
    gl_Position = uViewProjection * vec4(vWorld.x, 0.0, vWorld.y, 1.0);
}
)";

// Thin lines every unit and firmer ones every five, anti-aliased by their
// screen-space footprint, fading out where they get denser than the pixels.
const char* kGroundFragment = R"(in vec2 vWorld;
uniform vec3 uBase;
uniform vec3 uLine;
out vec4 fragColour;
float GridLine(vec2 p, float spacing)
{
    vec2 cell = p / spacing;
    vec2 width = fwidth(cell);
    vec2 g = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(1e-5));
    float line = 1.0 - min(min(g.x, g.y), 1.0);
    float density = clamp(1.5 - max(width.x, width.y) * 6.0, 0.0, 1.0);
    return line * density;
}
void main()
{
    float l = max(GridLine(vWorld, 1.0) * 0.45, GridLine(vWorld, 5.0));
    fragColour = vec4(mix(uBase, uLine, l * 0.6), 1.0);
}
)";

// Half the side of the ground quad, which therefore spans 800 x 800 units around its centre.
constexpr float kGroundHalfSize = 400.0f;

// Translates the shapes a scene can ask for into library meshes. Cone and GroundDisc have no
// MeshShape here, and a value outside the enum falls through to a box.
MeshKind KindOf(MeshShape shape)
{
    switch (shape)
    {
    case MeshShape::Box:
        return MeshKind::Box;
    case MeshShape::Sphere:
        return MeshKind::Sphere;
    case MeshShape::Capsule:
        return MeshKind::Capsule;
    case MeshShape::Cylinder:
        return MeshKind::Cylinder;
    case MeshShape::Disc:
        return MeshKind::Disc;
    case MeshShape::Star:
        return MeshKind::Star;
    case MeshShape::Plane:
        return MeshKind::Plane;
    }
    return MeshKind::Box;
}

// A repeatable scatter: particle i of every burst flies the same way.
float Hash(uint32_t n)
{
    // Unsigned arithmetic wraps by definition, so the result is repeatable. The mask below drops
    // the top bit, which keeps the quotient between 0 and 1.
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

// Two runs of plain float records, bit for bit.
template <class T> bool SameFloats(const std::vector<T>& a, const std::vector<T>& b)
{
    // Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, which
    // costs a redraw at worst, while a NaN equals itself and does not force one every frame. The
    // record type must have no padding, whose bytes would be compared too.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

SceneRenderer::SceneRenderer()
{
    meshProgram_ = std::make_unique<ShaderProgram>("mesh", kMeshVertex, kMeshFragment);
    groundProgram_ = std::make_unique<ShaderProgram>("ground", kGroundVertex, kGroundFragment);
    meshes_ = std::make_unique<MeshLibrary>();
    lines_ = std::make_unique<LineBatch>();

    const float h = kGroundHalfSize;
    // Two triangles of three (x, z) corners each, sharing the diagonal from (-h, -h) to (h, h).
    const float quad[] = {-h, -h, h, -h, h, h, -h, -h, h, h, -h, h};
    glGenVertexArrays(1, &groundVao_);
    glBindVertexArray(groundVao_);
    glGenBuffers(1, &groundVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer()
{
    ReleaseFrozen();
    glDeleteBuffers(1, &groundVbo_);
    glDeleteVertexArrays(1, &groundVao_);
}

// Picks the detail level for one shape. With `held` the previous level goes into the choice and
// the new one is written back, so a size hovering at a threshold need not flip between cuts;
// without it the level depends on the current size alone.
int SceneRenderer::LevelOf(MeshKind kind, const glm::mat4& model, bool figurePart, int* held) const
{
    if (!IsRound(kind))
    {
        return 0;
    }
    if (baseline_)
    {
        // The old figures had one coarse cut for their round parts, but a fine arrow head.
        return figurePart && kind != MeshKind::Cone ? DetailLevels::kFixedFigureLevel : 0;
    }
    // An orthographic view has one scale everywhere, measured once per pass in Collect. In
    // perspective it depends on distance, so it is taken at the shape's origin, the translation
    // column of the model matrix.
    const float pixelsPerUnit =
        view_.Lens().orthographic ? pixelsPerUnit_ : view_.PixelsPerUnitAt(glm::vec3(model[3]));
    const glm::vec3 radii = DetailLevels::RadiiPixels(model, pixelsPerUnit);
    if (!held)
    {
        return DetailLevels::For(kind, radii);
    }
    *held = DetailLevels::Settle(kind, radii, *held);
    return *held;
}

void SceneRenderer::Add(MeshKind kind, const MeshInstance& instance, bool figurePart, int* held)
{
    // Alpha below 0.999 sends a shape to the blended pass, so one at 0.9995 is still drawn as
    // opaque.
    auto& bins = instance.colour.a < 0.999f ? seeThrough_ : opaque_;
    // Kind and level share one index, which Collect takes apart again by division and remainder.
    // With 4 levels per kind, a Capsule (kind 2) at level 3 would land in bin 2 * 4 + 3 = 11. A
    // level must stay below kInLibrary or it would run into the next kind's bins.
    const size_t bin = static_cast<size_t>(kind) * DetailLevels::kInLibrary +
                       static_cast<size_t>(LevelOf(kind, instance.model, figurePart, held));
    bins[bin].push_back(instance);
}

// Puts a shadow straight into the see-through bins, whatever its alpha, so that it blends over the
// ground. Its level comes from a pixel tolerance of its own and no level is held between passes.
void SceneRenderer::AddShadow(const MeshInstance& instance)
{
    const float pixelsPerUnit =
        view_.Lens().orthographic ? pixelsPerUnit_ : view_.PixelsPerUnitAt(glm::vec3(instance.model[3]));
    const int level = baseline_
                          ? 0
                          : DetailLevels::Within(MeshKind::GroundDisc,
                                                 DetailLevels::RadiiPixels(instance.model, pixelsPerUnit),
                                                 CharacterFeel::kShadowTolerancePixels);
    seeThrough_[static_cast<size_t>(MeshKind::GroundDisc) * DetailLevels::kInLibrary +
                static_cast<size_t>(level)]
        .push_back(instance);
}

// Returns the remembered detail levels of an object, one for each part, for LevelOf to read and
// update. Entries are keyed by address, so the Ref check tells a living owner from a new object
// that took over the address.
std::vector<int>& SceneRenderer::HeldCuts(SceneObject& object, size_t parts)
{
    Held& held = held_[&object];
    if (held.object.Get() != &object)
    {
        // New, or another object where a destroyed one was.
        held.object = Ref<SceneObject>(object);
        held.levels.clear();
    }
    // A figure that took up or put down a weapon has other parts; a part that
    // now holds another's cut still keeps within a pixel (Settle).
    held.levels.resize(parts, -1);
    // Stamps the entry with the current pass, which is what the clean-out in Collect measures its
    // age by.
    held.collect = collects_;
    return held.levels;
}

// Rebuilds the lists for one view: it gathers the drawables, turns shapes and particles into
// binned instances, then flattens the bins into instances_ and batches_. Ribbons are only gathered
// here; CollectLines turns them into geometry afterwards.
void SceneRenderer::Collect(World& world, const CameraView& view, LayerMask layers)
{
    for (auto& list : opaque_)
    {
        list.clear();
    }
    for (auto& list : seeThrough_)
    {
        list.clear();
    }
    // The counts start at zero for each view. Submit adds to them later, so a caller that wants
    // totals over several views has to read them in between.
    stats_ = {};
    view_ = view;
    // Has to be set before the first Add or AddShadow, which read it together with view_ for
    // orthographic views.
    pixelsPerUnit_ = view.PixelsPerUnitAt(view.Position());
    ++collects_;

    // One walk over the world for everything this pass draws.
    shapes_.clear();
    effects_.clear();
    ribbons_.clear();
    for (Component* component : world.FindAll<Component>())
    {
        // The static_casts below rely on this answer, so each kind must be given out only after
        // the matching dynamic_cast has succeeded.
        const Drawable kind = drawables_.Of(*component,
                                            [](const Component& c)
                                            {
                                                if (dynamic_cast<const MeshRenderer*>(&c))
                                                {
                                                    return Drawable::Shape;
                                                }
                                                if (dynamic_cast<const LineRenderer*>(&c))
                                                {
                                                    return Drawable::Ribbon;
                                                }
                                                if (dynamic_cast<const ParticleEffect*>(&c))
                                                {
                                                    return Drawable::Burst;
                                                }
                                                return Drawable::None;
                                            });
        switch (kind)
        {
        case Drawable::Shape:
            shapes_.push_back(static_cast<MeshRenderer*>(component));
            break;
        case Drawable::Ribbon:
            ribbons_.push_back(static_cast<LineRenderer*>(component));
            break;
        case Drawable::Burst:
            effects_.push_back(static_cast<ParticleEffect*>(component));
            break;
        case Drawable::None:
            break;
        }
    }

    for (MeshRenderer* renderer : shapes_)
    {
        if (!renderer->Visible() || renderer->color.a <= 0.0f || !layers.Contains(renderer->Object().Layer()))
        {
            continue;
        }
        SceneObject& object = renderer->Object();
        const glm::mat4 model = object.GetTransform().LocalToWorld();
        if (renderer->shape == MeshShape::Capsule)
        {
            // A capsule with a pose is replaced by a whole figure built from parts, plus a shadow.
            // One without a pose falls through and is drawn as a plain capsule.
            if (std::optional<CharacterPose> pose = CharacterPose::Of(object))
            {
                figure_.clear();
                CharacterFigure::Build(*pose, model, renderer->color, figure_);
                // The flash changes the finished parts, so it comes after Build and before they
                // are copied into the bins.
                CharacterFeel::Flash(figure_, CharacterFeel::FlashOf(object, world.Time().Now()));
                AddShadow(CharacterFeel::Shadow(model));
                std::vector<int>& held = HeldCuts(object, figure_.size());
                for (size_t i = 0; i < figure_.size(); ++i)
                {
                    Add(figure_[i].kind, figure_[i].instance, true, &held[i]);
                }
                ++stats_.characters;
                continue;
            }
        }
        const MeshKind kind = KindOf(renderer->shape);
        // Shapes that are not round have a single level, so they get no entry in held_. One part
        // is asked for, so element 0 exists.
        Add(kind, MeshInstance{model, renderer->color, glm::vec4(0.0f)}, false,
            IsRound(kind) ? &HeldCuts(object, 1)[0] : nullptr);
        ++stats_.meshes;
    }
    // Kept a few passes, so a shape drawn only by one of several cameras keeps its cut.
    constexpr uint64_t kForgetAfter = 8;
    // An entry last used in pass 10 survives pass 18, where the difference is 8, and goes in pass
    // 19. Without this, entries of destroyed objects would pile up.
    std::erase_if(held_, [&](const auto& entry) { return collects_ - entry.second.collect > kForgetAfter; });

    for (ParticleEffect* effect : effects_)
    {
        if (!effect->IsActiveAndEnabled() || !effect->IsPlaying() || effect->count <= 0 ||
            !layers.Contains(effect->Object().Layer()))
        {
            continue;
        }
        ++stats_.particleEffects;
        const glm::vec3 origin = effect->GetTransform().Position();
        // The floor keeps a duration of zero from dividing by zero below.
        const float duration = std::max(effect->Duration(), 0.01f);
        const float elapsed = effect->ElapsedTime();
        for (int i = 0; i < effect->count; ++i)
        {
            const auto n = static_cast<uint32_t>(i);
            float t = elapsed / duration;
            if (effect->looping)
            {
                // A steady fountain: each particle starts its own flight at its own offset.
                t += static_cast<float>(i) / static_cast<float>(effect->count);
                // Keeps the fractional part, which wraps the flight around. With 4 particles
                // halfway through the effect, particle 3 gets 0.5 + 0.75 = 1.25 and so flies at
                // 0.25, while particle 0 is at 0.5.
                t -= std::floor(t);
            }
            // A burst that does not loop stays at 1 once its time is up. Its alpha is then 0, so
            // the test below skips every particle.
            t = std::clamp(t, 0.0f, 1.0f);
            // Each particle uses three seeds of its own: particle 0 takes 1, 2 and 3, particle 1
            // takes 4, 5 and 6. The angle therefore does not tie in with the rise or the speed.
            const float angle = Hash(n * 3 + 1) * 6.2831853f;
            const float rise = 0.15f + 0.6f * Hash(n * 3 + 2);
            const float speed = 0.55f + 0.45f * Hash(n * 3 + 3);
            // The rise is at least 0.15, so each particle heads upwards.
            const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(angle), rise, std::sin(angle)));
            // At t = 0.5 the particle has already covered 1 - 0.25 = 0.75 of its way.
            const float travel = 1.0f - (1.0f - t) * (1.0f - t); // quick out, slowing down
            const glm::vec3 p = origin + dir * (effect->spread * speed * travel);
            // Shrinks to 40% of the starting size by the end of the flight.
            const float size = effect->size * (1.0f - 0.6f * t);
            glm::vec4 colour = effect->color;
            colour.a *= std::pow(1.0f - t, 0.7f);
            if (colour.a <= 0.01f || size <= 0.0f)
            {
                continue;
            }
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(size));
            // Always blended, so particles never punch holes into each other's glow.
            Add(MeshKind::Sphere,
                MeshInstance{model, glm::vec4(glm::vec3(colour), std::min(colour.a, 0.998f)),
                             glm::vec4(0.75f, 0, 0, 0)},
                false);
        }
    }

    // One upload for the whole frame, bin after bin.
    instances_.clear();
    batches_.clear();
    // Opaque bins come first, then see-through ones. Inside a pass the order is by kind, then by
    // level, then by arrival, not by distance from the camera.
    for (int pass = 0; pass < 2; ++pass)
    {
        auto& bins = pass == 0 ? opaque_ : seeThrough_;
        for (size_t bin = 0; bin < bins.size(); ++bin)
        {
            if (bins[bin].empty())
            {
                continue;
            }
            // The current length of instances_ is the index of this batch's first instance, so it
            // has to be read before the insert. Bins of 3 and 5 instances give batches starting at
            // 0 and 3.
            batches_.push_back(Batch{static_cast<MeshKind>(bin / DetailLevels::kInLibrary),
                                     static_cast<int>(bin % DetailLevels::kInLibrary), instances_.size(),
                                     bins[bin].size(), pass == 1});
            instances_.insert(instances_.end(), bins[bin].begin(), bins[bin].end());
        }
    }
}

void SceneRenderer::DrawGround(const CameraView& view)
{
    // Centred under what the camera looks at, so the grid never runs out.
    glm::vec3 focus(0.0f);
    // The focus is where the ray through the middle of the viewport meets the ground. A view that
    // misses the ground, such as one towards the horizon, falls back to the spot under the camera.
    if (!view.ScreenToGround(glm::vec2(view.Viewport()) * 0.5f, focus))
    {
        focus = view.Position();
    }
    // Rounded to the wider grid spacing, so the quad moves in steps of 5: a focus at x = 13 gives
    // 13 / 5 = 2.6, rounded to 3, so a centre at 15.
    const glm::vec2 centre(std::round(focus.x / 5.0f) * 5.0f, std::round(focus.z / 5.0f) * 5.0f);
    groundProgram_->Use();
    groundProgram_->Set("uViewProjection", view.ViewProjection());
    groundProgram_->Set("uCentre", centre);
    groundProgram_->Set("uBase", glm::vec3(0.42f, 0.54f, 0.38f));
    groundProgram_->Set("uLine", glm::vec3(0.30f, 0.40f, 0.27f));
    // Pushed back a little so flat shapes lying on the ground win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kGroundPushFactor, kGroundPushUnits);
    glBindVertexArray(groundVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one of the two passes from the batches Collect made. The first and count of a batch index
// the instances uploaded last, so meshes_->Upload(instances_) has to come before.
void SceneRenderer::DrawBatches(bool seeThrough)
{
    for (const Batch& batch : batches_)
    {
        if (batch.seeThrough == seeThrough)
        {
            // Draw returns the number of triangles it drew, which goes into the pass's counts.
            stats_.triangles += meshes_->Draw(batch.kind, batch.level, batch.first, batch.count);
            ++stats_.drawCalls;
        }
    }
}

void SceneRenderer::CollectLines(const CameraView& view, LayerMask layers)
{
    lines_->Begin(view);
    for (LineRenderer* line : ribbons_)
    {
        if (!line->Visible() || !layers.Contains(line->Object().Layer()))
        {
            continue;
        }
        // The points are given in the object's own space and go into the batch in world space, so
        // the drawing needs no matrix for each ribbon.
        const glm::mat4 model = line->GetTransform().LocalToWorld();
        points_.clear();
        for (glm::vec3 p : line->points)
        {
            points_.push_back(glm::vec3(model * glm::vec4(p, 1.0f)));
        }
        // Width stays in world units, whatever the object's scale.
        lines_->Polyline(points_, line->loop, line->width, line->color);
        ++stats_.lines;
    }
}

// Tells whether this pass would draw what the last kept one drew. The cheap comparisons come
// first, and the && chain reaches the long float runs only when those agree. Detail levels are
// covered too, as they are part of the batches.
bool SceneRenderer::SameAsLast() const
{
    // A matrix of 16 floats, a colour of 4 and params of 4 make 24, leaving no room for padding
    // that would upset the bitwise comparison. A new field has to keep to plain floats.
    static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instances compare as plain floats");
    static_assert(sizeof(LineBatch::Vertex) == 7 * sizeof(float), "ribbons compare as plain floats");
    const std::vector<LineBatch::Vertex>& ribbons = lines_->Vertices();
    return last_.any && last_.viewProjection == view_.ViewProjection() &&
           last_.viewport == view_.Viewport() && last_.ground == ground_ && last_.batches == batches_ &&
           SameFloats(last_.instances, instances_) && SameFloats(last_.ribbons, ribbons);
}

// Copies rather than swaps, because Submit and Freeze still need the current lists.
void SceneRenderer::KeepAsLast()
{
    last_.any = true;
    last_.viewProjection = view_.ViewProjection();
    last_.viewport = view_.Viewport();
    last_.ground = ground_;
    last_.instances = instances_;
    last_.batches = batches_;
    last_.ribbons = lines_->Vertices();
}

// Does the CPU half of a pass and returns true when its result matches the previous one. Views
// share this single memory, so preparing a camera's picture in between makes the main view compare
// against that picture.
bool SceneRenderer::Prepare(World& world, const CameraView& view, LayerMask layers)
{
    // Collect goes first, as it fills the ribbons_ that CollectLines walks.
    Collect(world, view, layers);
    CollectLines(view, layers);
    // Raw pointers into the world do not outlive the preparing.
    shapes_.clear();
    ribbons_.clear();
    effects_.clear();
    // The ground belongs to layer 0, so a camera that leaves out that layer draws no grid.
    ground_ = layers.Contains(0);
    const bool same = SameAsLast();
    // When nothing changed, last_ already holds equal data and the copies are saved.
    if (!same)
    {
        KeepAsLast();
    }
    return same;
}

// Draws the prepared lists into the bound framebuffer: opaque shapes, ground, ribbons, then
// see-through shapes. It adds to stats_, which Collect resets, so it is meant to run once for each
// Prepare.
void SceneRenderer::Submit()
{
    const CameraView& view = view_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (baseline_ && ground_)
    {
        DrawGround(view);
        stats_.triangles += 2;
        ++stats_.drawCalls;
    }

    // Meshes are wound counter-clockwise seen from outside; the view turns the
    // engine's left-handed axes into GL's right-handed ones, a mirror, so the
    // faces turned to the camera arrive clockwise. Culling the others matters
    // most for see-through shapes, whose far side would otherwise show through.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    meshProgram_->Use();
    meshProgram_->Set("uViewProjection", view.ViewProjection());
    meshProgram_->Set("uSun", glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f)));
    // One upload serves both passes, the see-through one further down included, since each batch
    // knows its range in it.
    meshes_->Upload(instances_);
    DrawBatches(false);
    // The ground and the ribbons are drawn without culling, so their winding does not matter.
    glDisable(GL_CULL_FACE);
    // The ground after the shapes standing on it: where they cover it, the depth
    // test turns its pixels away before they are shaded.
    if (!baseline_ && ground_)
    {
        DrawGround(view);
        stats_.triangles += 2;
        ++stats_.drawCalls;
    }

    // End also returns the ribbons' triangle count, which is 0 when there was nothing to draw and
    // then no draw call is counted.
    if (const int ribbons = lines_->End(); ribbons > 0)
    {
        stats_.triangles += ribbons;
        ++stats_.drawCalls;
    }

    glEnable(GL_BLEND);
    // Alpha gets a source factor of its own so that coverage adds up properly: a shape at 0.5 over
    // a clear picture leaves 0.5, where GL_SRC_ALPHA would leave 0.25. This matters for camera
    // pictures, which start at alpha 0 and are shown by the UI.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Still tested against the opaque depth but not written, so one see-through shape does not cut
    // away another drawn after it.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    // The ground switched to its own program. The uniforms set above belong to meshProgram_ and
    // are still in place.
    meshProgram_->Use();
    DrawBatches(true);
    glDisable(GL_CULL_FACE);
    // Writes go back on because a later glClear of the depth buffer obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace
{

// One corner of the frozen frame, with the instance's colour and params copied into it. It carries
// no model matrix, as its position is already in world space.
struct BakedVertex
{
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 colour;
    glm::vec4 params;
};

} // namespace

void SceneRenderer::ReleaseFrozen()
{
    if (frozen_.vao != 0)
    {
        glDeleteVertexArrays(1, &frozen_.vao);
        glDeleteBuffers(1, &frozen_.vertices);
        glDeleteBuffers(1, &frozen_.indices);
    }
    frozen_ = {};
}

// Expands the instances of the last prepared pass into one world-space mesh on the CPU, so that
// replaying takes at most two mesh draws. Opaque indices come first, then ribbons and see-through
// shapes, and the two counts mark the split.
void SceneRenderer::Freeze()
{
    ReleaseFrozen();
    std::vector<BakedVertex> vertices;
    std::vector<uint32_t> indices;
    auto bake = [&](bool seeThrough)
    {
        for (const Batch& batch : batches_)
        {
            if (batch.seeThrough != seeThrough)
            {
                continue;
            }
            const MeshData& mesh = meshes_->Data(batch.kind, batch.level);
            for (size_t i = batch.first; i < batch.first + batch.count; ++i)
            {
                const MeshInstance& instance = instances_[i];
                // The same cofactor matrix as in the vertex shader. On replay the shader applies
                // the one of an identity matrix, itself the identity, so the baked normals come
                // through unchanged.
                const glm::mat3 m(instance.model);
                const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]),
                                         glm::cross(m[0], m[1]));
                // A mesh counts its indices from 0, so each copy is shifted by the vertices
                // already stored: after a 24-vertex box, index 2 of the next mesh becomes 26.
                const auto base = static_cast<uint32_t>(vertices.size());
                for (const MeshVertex& v : mesh.vertices)
                {
                    vertices.push_back({glm::vec3(instance.model * glm::vec4(v.position, 1.0f)),
                                        cofactor * v.normal, instance.colour, instance.params});
                }
                for (uint32_t index : mesh.indices)
                {
                    indices.push_back(base + index);
                }
            }
        }
    };
    bake(false);
    // Noted before the ribbons go in, so that they fall into the blended part.
    frozen_.opaqueIndices = static_cast<int>(indices.size());
    // Ribbons are flat colour (fully unlit) and blended, like the see-through
    // shapes after them, but face either way: each goes in with both windings,
    // so culling keeps the one turned to the camera.
    const std::vector<LineBatch::Vertex>& ribbons = lines_->Vertices();
    for (size_t i = 0; i + 2 < ribbons.size(); i += 3)
    {
        const auto base = static_cast<uint32_t>(vertices.size());
        for (size_t k = 0; k < 3; ++k)
        {
            // The params' x of 1 makes the shader use the plain colour, so the zero normal has no
            // effect on the result.
            vertices.push_back(
                {ribbons[i + k].position, glm::vec3(0.0f), ribbons[i + k].colour, glm::vec4(1, 0, 0, 0)});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 1});
    }
    bake(true);
    frozen_.seeThroughIndices = static_cast<int>(indices.size()) - frozen_.opaqueIndices;

    glGenVertexArrays(1, &frozen_.vao);
    glBindVertexArray(frozen_.vao);
    glGenBuffers(1, &frozen_.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, frozen_.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BakedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const std::pair<GLuint, size_t> attributes[] = {{0, offsetof(BakedVertex, position)},
                                                    {1, offsetof(BakedVertex, normal)},
                                                    {6, offsetof(BakedVertex, colour)},
                                                    {7, offsetof(BakedVertex, params)}};
    // Locations match the mesh shader. The matrix at 2 to 5 gets no array, so the shader reads the
    // constant values DrawFrozen sets there.
    for (const auto& [location, offset] : attributes)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, location < 2 ? 3 : 4, GL_FLOAT, GL_FALSE, sizeof(BakedVertex),
                              reinterpret_cast<void*>(offset));
    }
    glGenBuffers(1, &frozen_.indices);
    // The vertex array object remembers this binding, so it has to be made while the object is
    // bound and must not be undone before the object is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, frozen_.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Replays the frozen buffer in the order of Submit, with the ground between the opaque and the
// blended part. The counts are returned in a local SceneStats, which leaves stats_ with those of
// the last prepared pass.
SceneStats SceneRenderer::DrawFrozen(const CameraView& view)
{
    SceneStats stats;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // With nothing frozen the result is the ground alone.
    if (frozen_.vao == 0)
    {
        DrawGround(view);
        stats.triangles += 2;
        ++stats.drawCalls;
        return stats;
    }
    meshProgram_->Use();
    meshProgram_->Set("uViewProjection", view.ViewProjection());
    meshProgram_->Set("uSun", glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f)));
    // The vertices are already in the world: the model matrix the shader reads is the identity.
    for (GLuint column = 0; column < 4; ++column)
    {
        // Builds one column of the identity: column 1 gives (0, 1, 0, 0) at location 3. These
        // values belong to the context and not to the vertex array object, so they are set for
        // each replay.
        glm::vec4 c(0.0f);
        c[static_cast<int>(column)] = 1.0f;
        glVertexAttrib4f(2 + column, c.x, c.y, c.z, c.w);
    }
    glBindVertexArray(frozen_.vao);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDrawElements(GL_TRIANGLES, frozen_.opaqueIndices, GL_UNSIGNED_INT, nullptr);
    // The buffer holds three indices for each triangle, so 300 indices count as 100.
    stats.triangles += frozen_.opaqueIndices / 3;
    ++stats.drawCalls;
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    DrawGround(view);
    stats.triangles += 2;
    ++stats.drawCalls;
    // DrawGround left its own program in use and no vertex array bound, so both are set again.
    meshProgram_->Use();
    glBindVertexArray(frozen_.vao);
    glEnable(GL_CULL_FACE);
    if (frozen_.seeThroughIndices > 0)
    {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // The last argument is an offset in bytes: after 300 opaque indices of 4 bytes, the
        // blended part starts at 1200.
        glDrawElements(
            GL_TRIANGLES, frozen_.seeThroughIndices, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(frozen_.opaqueIndices) * sizeof(uint32_t)));
        stats.triangles += frozen_.seeThroughIndices / 3;
        ++stats.drawCalls;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return stats;
}

} // namespace engine
