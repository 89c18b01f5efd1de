/*
 * Builds each primitive once at start-up and draws it instanced from a single shared instance
 * buffer. Every mesh has a vertex array holding its own geometry on attributes 0 and 1 and the
 * shared instances on 2 to 7. A frame calls Upload first and then Draw for ranges of what was
 * uploaded. Construction, drawing and destruction all need the GL context current.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/render/GlPlatform.h"

#include <algorithm>
#include <cstddef>

namespace engine
{
namespace
{

// The per-instance attributes: the model matrix as four columns, colour, params.
void PointInstances(size_t first)
{
    // OpenGL 3.3 and WebGL 2 have no base-instance draw, so a range starts at `first` by shifting
    // the pointers instead. With 96-byte instances, first = 10 puts the matrix at byte 960 and the
    // colour at 1024. The target vertex array and the instance buffer must both be bound, as
    // glVertexAttribPointer records them.
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
    {
        glVertexAttribPointer(
            2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + sizeof(glm::vec4) * column));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, colour)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, params)));
}

} // namespace

size_t MeshLibrary::Slot(MeshKind kind, int level)
{
    // Levels outside the range take the nearest cut. Shapes that are not round use cut 0 whatever
    // the level, so their other slots stay empty.
    const int cut = IsRound(kind) ? std::clamp(level, 0, DetailLevels::kInLibrary - 1) : 0;
    // Each kind owns a run of kInLibrary slots; if there were three cuts, kind 2 at cut 1 would be
    // slot 7.
    return static_cast<size_t>(kind) * DetailLevels::kInLibrary + static_cast<size_t>(cut);
}

MeshLibrary::MeshLibrary()
{
    glGenBuffers(1, &instanceBuffer_);
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k)
    {
        const auto kind = static_cast<MeshKind>(k);
        for (int level = 0; level < (IsRound(kind) ? DetailLevels::kInLibrary : 1); ++level)
        {
            GpuMesh& mesh = meshes_[Slot(kind, level)];
            mesh.data = BuildMesh(kind, DetailLevels::Detail(level));
            const MeshData& data = mesh.data;
            glGenVertexArrays(1, &mesh.vao);
            glBindVertexArray(mesh.vao);
            glGenBuffers(1, &mesh.vertices);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glGenBuffers(1, &mesh.indices);
            // The vertex array remembers this binding, so it must be made while the array is
            // bound; Draw relies on it and binds no index buffer.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                         GL_STATIC_DRAW);
            mesh.indexCount = static_cast<int>(data.indices.size());

            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            for (GLuint attribute = 2; attribute <= 7; ++attribute)
            {
                glEnableVertexAttribArray(attribute);
                // Advances once per instance rather than once per vertex.
                glVertexAttribDivisor(attribute, 1);
            }
            PointInstances(0);
        }
    }
    glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary()
{
    for (GpuMesh& mesh : meshes_)
    {
        // Slots for cuts never built have no GL objects.
        if (mesh.vao != 0)
        {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
        }
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

void MeshLibrary::Upload(const std::vector<MeshInstance>& instances)
{
    if (instances.empty())
    {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity_)
    {
        // The store never shrinks: 1000 instances of 96 bytes reserve 192000 bytes, which last up
        // to 2000 instances.
        instanceCapacity_ = bytes * 2;
    }
    // A fresh store each frame: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

int MeshLibrary::Draw(MeshKind kind, int level, size_t first, size_t count)
{
    if (count == 0)
    {
        return 0;
    }
    const GpuMesh& mesh = Mesh(kind, level);
    glBindVertexArray(mesh.vao);
    // Other code, LineBatch for one, binds its own array buffer, so this one is bound again before
    // the pointers move.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    PointInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
    // A box has 36 indices, so 50 of them count as 12 * 50 = 600 triangles.
    return mesh.indexCount / 3 * static_cast<int>(count);
}

} // namespace engine
