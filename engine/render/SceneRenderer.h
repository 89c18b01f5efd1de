#pragma once
// The 3D pass: the ground with its grid, every visible MeshRenderer as its
// primitive (characters as posed figures), line renderers as ribbons and
// playing particle effects as bursts of glowing balls. Reads the world, never
// writes it. Opaque shapes first, then everything see-through with depth
// writes off; no shadows. Only objects on the layers asked for are drawn,
// and the ground only with layer 0. Round shapes (figure parts included) are
// drawn in the cut their size on screen asks for (DetailLevels).
#include "engine/render/CameraView.h"
#include "engine/render/CharacterFigure.h"
#include "engine/render/DetailLevels.h"
#include "engine/render/KindCache.h"
#include "engine/render/LineBatch.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine
{

class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class SceneObject;
class World;

struct SceneStats
{
    int meshes = 0;     // visible mesh renderers drawn as primitives
    int characters = 0; // drawn as figures
    int lines = 0;
    int particleEffects = 0;
    int triangles = 0; // ground and ribbons included
    int drawCalls = 0;
};

class SceneRenderer
{
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // On: the pass as it was before sizes mattered (every figure part in one
    // coarse cut, every other shape in the finest, the ground under
    // everything first), kept only so the benchmark can show what changed.
    void SetBaseline(bool baseline) { baseline_ = baseline; }
    // Collects what `view` shows of the objects on `layers`. True when that is
    // exactly what the last prepared frame showed: the same picture would
    // come out, so a frame at rest need not be drawn again.
    bool Prepare(World& world, const CameraView& view, LayerMask layers = LayerMask::Everything());
    // Draws what Prepare collected into the framebuffer bound.
    void Submit();
    void Draw(World& world, const CameraView& view, LayerMask layers = LayerMask::Everything())
    {
        Prepare(world, view, layers);
        Submit();
    }
    const SceneStats& Stats() const { return stats_; }

    // The benchmark's practical floor: the last frame's shapes and ribbons
    // baked into one static buffer and drawn again with the same shaders, one
    // call for the opaque ones and one for the see-through ones, after the
    // ground; no CPU work and nothing uploaded per frame.
    void Freeze();
    // Returns the triangles and draw calls of the frozen frame.
    SceneStats DrawFrozen(const CameraView& view);

    static constexpr glm::vec4 kBackground{0.20f, 0.24f, 0.28f, 1.0f};

  private:
    static constexpr size_t kBins = static_cast<size_t>(MeshKind::Count) * DetailLevels::kInLibrary;
    // A run of the frame's uploaded instances drawn in one call.
    struct Batch
    {
        MeshKind kind;
        int level;
        size_t first;
        size_t count;
        bool seeThrough;
        bool operator==(const Batch&) const = default;
    };
    struct FrozenFrame
    {
        unsigned vao = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        int opaqueIndices = 0;
        int seeThroughIndices = 0;
    };

    void Collect(World& world, const CameraView& view, LayerMask layers);
    // The ribbons of the lines Collect found.
    void CollectLines(const CameraView& view, LayerMask layers);
    bool SameAsLast() const;
    void KeepAsLast();
    // `held`: the cut this shape was drawn in last time, updated to this one's
    // (nothing: a shape with no past, such as a particle).
    void Add(MeshKind kind, const MeshInstance& instance, bool figurePart, int* held = nullptr);
    int LevelOf(MeshKind kind, const glm::mat4& model, bool figurePart, int* held) const;
    // A character's shadow: see-through, in a cut whose outline may stray a few pixels.
    void AddShadow(const MeshInstance& instance);
    // The cuts `object`'s shapes were drawn in, one a part, -1 for none yet.
    std::vector<int>& HeldCuts(SceneObject& object, size_t parts);
    void DrawGround(const CameraView& view);
    void DrawBatches(bool seeThrough);
    void ReleaseFrozen();

    std::unique_ptr<ShaderProgram> meshProgram_;
    std::unique_ptr<ShaderProgram> groundProgram_;
    std::unique_ptr<MeshLibrary> meshes_;
    std::unique_ptr<LineBatch> lines_;
    unsigned groundVao_ = 0;
    unsigned groundVbo_ = 0;
    std::array<std::vector<MeshInstance>, kBins> opaque_;
    std::array<std::vector<MeshInstance>, kBins> seeThrough_;
    std::vector<MeshInstance> instances_; // the frame's, bin after bin, as uploaded
    std::vector<Batch> batches_;
    CameraView view_;
    bool ground_ = true;
    // What the last prepared frame showed, to know a frame at rest.
    struct Shown
    {
        bool any = false;
        glm::mat4 viewProjection{1.0f};
        glm::ivec2 viewport{0};
        bool ground = true;
        std::vector<MeshInstance> instances;
        std::vector<Batch> batches;
        std::vector<LineBatch::Vertex> ribbons;
    };
    Shown last_;
    std::vector<FigurePart> figure_;
    // The cut of every part of every shape drawn lately, so a part near a
    // switch holds its cut instead of flipping as its size breathes.
    struct Held
    {
        Ref<SceneObject> object; // the key is only an address: this says whether it is still the same object
        std::vector<int> levels;
        uint64_t collect = 0; // last drawn
    };
    std::unordered_map<const SceneObject*, Held> held_;
    uint64_t collects_ = 0;
    // This frame's drawables, found in one walk; only used while preparing it.
    std::vector<MeshRenderer*> shapes_;
    std::vector<LineRenderer*> ribbons_;
    std::vector<ParticleEffect*> effects_;
    enum class Drawable
    {
        None,
        Shape,
        Ribbon,
        Burst,
    };
    KindCache<Drawable> drawables_;
    std::vector<glm::vec3> points_;
    bool baseline_ = false;
    float pixelsPerUnit_ = 1.0f; // of an orthographic view, the same everywhere
    FrozenFrame frozen_;
    SceneStats stats_;
};

} // namespace engine
