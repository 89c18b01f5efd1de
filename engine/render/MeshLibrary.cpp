#include "engine/render/MeshLibrary.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine
{

MeshLibrary::MeshLibrary()
{
    glGenBuffers(1, &instanceBuffer_);
    for (size_t k = 0; k < meshes_.size(); ++k)
    {
        const MeshData data = BuildMesh(static_cast<MeshKind>(k));
        GpuMesh& mesh = meshes_[k];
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<int>(data.indices.size());

        // Per-instance attributes: the model matrix as four columns, colour, params.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint column = 0; column < 4; ++column)
        {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(
                2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(glm::vec4) * column));
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offsetof(MeshInstance, colour)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offsetof(MeshInstance, params)));
        glVertexAttribDivisor(7, 1);
    }
    glBindVertexArray(0);
}

MeshLibrary::~MeshLibrary()
{
    for (GpuMesh& mesh : meshes_)
    {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

void MeshLibrary::Draw(MeshKind kind, const std::vector<MeshInstance>& instances)
{
    if (instances.empty())
    {
        return;
    }
    const GpuMesh& mesh = meshes_[static_cast<size_t>(kind)];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity_)
    {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

} // namespace engine
