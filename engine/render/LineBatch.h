#pragma once
// Wide lines in the world (range rings, trails): each polyline becomes a
// ribbon that turns its flat side to the camera, so a ring on the ground seen
// from above is a clean band of the line's width in world units.
#include "engine/render/CameraView.h"
#include "engine/render/ShaderProgram.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine
{

class LineBatch
{
  public:
    LineBatch();
    ~LineBatch();
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    void Begin(const CameraView& view);
    void Polyline(const std::vector<glm::vec3>& points, bool loop, float width, glm::vec4 colour);
    // Draws the ribbons (blended, no depth writes); returns the triangles drawn.
    int End();

    struct Vertex
    {
        glm::vec3 position;
        glm::vec4 colour;
    };
    // The ribbons of the last Begin/End, triangle by triangle.
    const std::vector<Vertex>& Vertices() const { return vertices_; }

  private:
    std::unique_ptr<ShaderProgram> program_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    size_t capacity_ = 0;
    CameraView view_;
    std::vector<Vertex> vertices_;
};

} // namespace engine
