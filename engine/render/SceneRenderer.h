#pragma once
// The 3D pass: the ground with its grid, every visible MeshRenderer as its
// primitive (characters as posed figures), line renderers as ribbons and
// playing particle effects as bursts of glowing balls. Reads the world, never
// writes it. Opaque shapes first, then everything see-through with depth
// writes off; no shadows. Only objects on the layers asked for are drawn,
// and the ground only with layer 0.
#include "engine/render/CameraView.h"
#include "engine/render/CharacterFigure.h"
#include "engine/render/LineBatch.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/LayerMask.h"

#include <array>
#include <memory>
#include <vector>

namespace engine
{

class World;

struct SceneStats
{
    int meshes = 0;     // visible mesh renderers drawn as primitives
    int characters = 0; // drawn as figures
    int lines = 0;
    int particleEffects = 0;
};

class SceneRenderer
{
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(World& world, const CameraView& view, LayerMask layers = LayerMask::Everything());
    const SceneStats& Stats() const { return stats_; }

    static constexpr glm::vec4 kBackground{0.20f, 0.24f, 0.28f, 1.0f};

  private:
    void Collect(World& world, LayerMask layers);
    void Add(MeshKind kind, const MeshInstance& instance);
    void DrawGround(const CameraView& view);

    std::unique_ptr<ShaderProgram> meshProgram_;
    std::unique_ptr<ShaderProgram> groundProgram_;
    std::unique_ptr<MeshLibrary> meshes_;
    std::unique_ptr<LineBatch> lines_;
    unsigned groundVao_ = 0;
    unsigned groundVbo_ = 0;
    std::array<std::vector<MeshInstance>, static_cast<size_t>(MeshKind::Count)> opaque_;
    std::array<std::vector<MeshInstance>, static_cast<size_t>(MeshKind::Count)> seeThrough_;
    std::vector<FigurePart> figure_;
    SceneStats stats_;
};

} // namespace engine
