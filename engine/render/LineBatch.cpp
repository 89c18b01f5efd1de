/*
 * Turns polylines into camera-facing triangles on the CPU and draws them all in one call. Begin
 * fixes the camera and drops the previous ribbons, Polyline appends to the shared vertex list
 * using that camera, and End uploads and draws the list. The list survives End, so it can be read
 * until the next Begin.
 */
#include "engine/render/LineBatch.h"

#include "engine/render/GlPlatform.h"

#include <cstddef>

namespace engine
{
namespace
{

// Locations 0 and 1 must match the attribute pointers set in the constructor.
const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main()
{
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kFragment = R"(in vec4 vColour;
out vec4 fragColour;
void main()
{
    fragColour = vColour;
}
)";

} // namespace

LineBatch::LineBatch()
{
    program_ = std::make_unique<ShaderProgram>("lines", kVertex, kFragment);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glBindVertexArray(0);
}

LineBatch::~LineBatch()
{
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void LineBatch::Begin(const CameraView& view)
{
    view_ = view;
    vertices_.clear();
}

void LineBatch::Polyline(const std::vector<glm::vec3>& points, bool loop, float width, glm::vec4 colour)
{
    const size_t n = points.size();
    // One point has no direction, and a ribbon without width or opacity would show nothing.
    if (n < 2 || width <= 0.0f || colour.a <= 0.0f)
    {
        return;
    }
    // The side direction at each point: across the (averaged) segment direction and the view ray.
    auto sideAt = [&](size_t i)
    {
        // Two points cannot enclose anything, so a loop of two is treated as an open line.
        const bool closed = loop && n > 2;
        const glm::vec3 prev = i > 0 ? points[i - 1] : (closed ? points[n - 1] : points[i]);
        const glm::vec3 next = i + 1 < n ? points[i + 1] : (closed ? points[0] : points[i]);
        glm::vec3 along = next - prev;
        // Neighbours that coincide give no direction; any fixed axis keeps normalize away from a
        // zero vector.
        if (glm::dot(along, along) < 1e-12f)
        {
            along = glm::vec3(1, 0, 0);
        }
        // Orthographic view rays are parallel, so one direction serves all points; in perspective
        // it differs per point.
        const glm::vec3 toEye = view_.Lens().orthographic ? -view_.Forward() : view_.Position() - points[i];
        glm::vec3 side = glm::cross(along, toEye);
        // The line runs straight at the eye here, so the camera's right stands in for the side.
        if (glm::dot(side, side) < 1e-12f)
        {
            side = view_.Right();
        }
        // Half the width each way. For a line along X with along (2,0,0), toEye (0,5,0) and width
        // 0.2, the cross product (0,0,10) becomes (0,0,0.1).
        return glm::normalize(side) * (width * 0.5f);
    };
    // Five points make five segments as a loop and four when open; the modulo below joins the last
    // back to point 0. Neighbouring segments compute the same side at their shared point, so the
    // ribbon has no gaps at bends.
    const size_t segments = loop && n > 2 ? n : n - 1;
    for (size_t s = 0; s < segments; ++s)
    {
        const size_t i = s;
        const size_t j = (s + 1) % n;
        const glm::vec3 si = sideAt(i);
        const glm::vec3 sj = sideAt(j);
        const glm::vec3 a0 = points[i] - si;
        const glm::vec3 a1 = points[i] + si;
        const glm::vec3 b0 = points[j] - sj;
        const glm::vec3 b1 = points[j] + sj;
        for (glm::vec3 p : {a0, a1, b1, a0, b1, b0})
        {
            vertices_.push_back({p, colour});
        }
    }
}

int LineBatch::End()
{
    if (vertices_.empty())
    {
        return 0;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_)
    {
        // Doubling leaves room to grow, so the store is not reallocated for each slightly larger
        // frame.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    program_->Use();
    program_->Set("uViewProjection", view_.ViewProjection());
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: a ribbon of alpha 0.5 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // Ribbons are hidden by nearer shapes but do not hide each other. The mask must be turned back
    // on afterwards, because clearing the depth buffer obeys it too.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(vertices_.size() / 3);
}

} // namespace engine
