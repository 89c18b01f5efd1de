#pragma once
// The primitive meshes on the GPU, every round one in each cut of
// DetailLevels, drawn instanced: the scene pass collects one MeshInstance per
// visible shape, uploads them all at once, and draws each kind and cut in one
// call, which keeps a crowd of characters (a dozen parts each) cheap even on
// llvmpipe.
#include "engine/render/DetailLevels.h"
#include "engine/render/PrimitiveGeometry.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine
{

struct MeshInstance
{
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    // x: how unlit (0 lit by the sun, 1 flat colour); y, z, w spare.
    glm::vec4 params{0.0f};
};

class MeshLibrary
{
  public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // The frame's instances, every kind and cut one after the other, in one upload.
    void Upload(const std::vector<MeshInstance>& instances);
    // Draws `count` uploaded instances from `first` as `kind` in cut `level`
    // (shapes that are not round have one cut) with the program in use.
    // Returns the triangles drawn.
    int Draw(MeshKind kind, int level, size_t first, size_t count);
    // The triangles of one instance.
    int Triangles(MeshKind kind, int level) const { return Mesh(kind, level).indexCount / 3; }
    const MeshData& Data(MeshKind kind, int level) const { return Mesh(kind, level).data; }

  private:
    struct GpuMesh
    {
        unsigned vao = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        int indexCount = 0;
        MeshData data; // kept for the benchmark's baked frame
    };
    static size_t Slot(MeshKind kind, int level);
    const GpuMesh& Mesh(MeshKind kind, int level) const { return meshes_[Slot(kind, level)]; }

    std::array<GpuMesh, static_cast<size_t>(MeshKind::Count) * DetailLevels::kInLibrary> meshes_{};
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
};

} // namespace engine
