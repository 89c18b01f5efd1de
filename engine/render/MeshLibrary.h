#pragma once
// The primitive meshes on the GPU, drawn instanced: the scene pass collects
// one MeshInstance per visible shape and draws each kind in one call, which
// keeps a crowd of characters (a dozen parts each) cheap even on llvmpipe.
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

    // Draws every instance of one kind with the program currently in use.
    void Draw(MeshKind kind, const std::vector<MeshInstance>& instances);

  private:
    struct GpuMesh
    {
        unsigned vao = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        int indexCount = 0;
    };
    std::array<GpuMesh, static_cast<size_t>(MeshKind::Count)> meshes_{};
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
};

} // namespace engine
