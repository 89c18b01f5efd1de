#pragma once
// Everything flat on the screen in one vertex stream and (usually) one draw
// call: rectangles with rounded corners, ellipses, stars, triangles and SDF
// glyphs, each an anti-aliased quad whose fragment shader works out the
// shape, and pictures a camera drew (each change of picture costs one more
// draw call). Coordinates are pixels, origin top-left, y down; quads may be
// rotated. Drawn in submission order (painter's order), no depth.
//
// The vertex buffer persists from frame to frame: End compares the frame's
// quads with the ones already on the GPU and uploads only the runs that
// changed, so a UI at rest uploads nothing.
#include "engine/render/ShaderProgram.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine
{

class FontAtlas;

enum class UiShape
{
    Rect = 0,  // rounded by `corner` pixels
    Glyph = 1, // a glyph box from the font atlas
    Ellipse = 2,
    Star = 3,     // five points, the first one up
    Triangle = 4, // pointing up
    Ring = 5,     // an ellipse outline `corner` pixels thick
    Diamond = 6,  // corners at the middles of the quad's sides
    Heart = 7,
    Picture = 8, // a texture with premultiplied alpha, such as a camera's picture
    Arc = 9,     // the left half of a ring `corner` pixels thick, cut square at the top and bottom
};

// A quad on screen: its centre, half size and rotation (radians, clockwise on screen).
struct UiQuad
{
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f};
    float rotation = 0.0f;
};

class UiBatch
{
  public:
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // The atlas the glyphs come from; uploaded once.
    void SetFont(std::shared_ptr<const FontAtlas> font);
    const FontAtlas* Font() const { return font_.get(); }

    void Begin(glm::ivec2 viewport);
    // Later quads are cut to this rectangle (pixels: left, top, right, bottom) until changed.
    void SetClip(glm::vec4 clip) { clip_ = clip; }
    void ClearClip() { clip_ = glm::vec4(-1e9f, -1e9f, 1e9f, 1e9f); }
    glm::vec4 Clip() const { return clip_; }
    void Shape(UiShape shape, const UiQuad& quad, glm::vec4 colour, float corner = 0.0f);
    // `weight` thickens (positive) or thins the glyph by that many em. An
    // outline of `outlineWeight` em in `outline` colour comes from the same
    // sample of the distance field, in the same quad, under the fill.
    void Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour,
               float weight = 0.0f, glm::vec4 outline = glm::vec4(0.0f), float outlineWeight = 0.0f);
    // A texture (premultiplied alpha, bottom row first) stretched over [min, max), tinted by `colour`.
    void Picture(glm::vec2 min, glm::vec2 max, unsigned texture, glm::vec4 colour);
    // Whether the quads since Begin are exactly the ones the GPU holds and drew last.
    bool Unchanged() const;
    // Uploads what changed and draws; returns the draw calls made.
    int End();
    // Draws the quads already on the GPU again, uploading nothing (the benchmark's floor).
    int DrawAgain();

    // Off: the whole stream is uploaded every frame, as the renderer did before
    // (the benchmark's comparison).
    void SetRetained(bool retained) { retained_ = retained; }

    size_t QuadCount() const { return vertices_.size() / 4; }
    // Quads End sent to the GPU, last frame.
    size_t UploadedQuads() const { return uploadedQuads_; }

  private:
    struct Vertex
    {
        glm::vec2 position;
        glm::vec2 local; // shapes: pixels from the centre; glyphs: atlas uv
        glm::vec4 colour;
        glm::vec4
            shape; // x: UiShape, y, z: half size (shapes) or fill and outline weight (glyphs), w: corner
        glm::vec4 clip;
        glm::vec4 outline; // glyphs: the outline's colour
    };
    void Push(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& local,
              glm::vec4 colour, glm::vec4 shape, glm::vec4 outline = glm::vec4(0.0f));
    void Upload();
    // Draws what the vertex buffer holds.
    int Submit();

    std::unique_ptr<ShaderProgram> program_;
    std::shared_ptr<const FontAtlas> font_;
    unsigned texture_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ebo_ = 0;
    size_t indexCapacity_ = 0;
    size_t vertexCapacity_ = 0;
    glm::ivec2 viewport_{0};
    glm::vec4 clip_{-1e9f, -1e9f, 1e9f, 1e9f};
    std::vector<Vertex> vertices_;
    // Quads from `firstQuad` on sample `picture` (0: none yet), up to the next run.
    struct Run
    {
        size_t firstQuad = 0;
        unsigned picture = 0;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs_;
    std::vector<Run> drawnRuns_; // the runs of what the vertex buffer holds
    std::vector<Vertex> onGpu_;  // what the vertex buffer holds
    size_t uploadedQuads_ = 0;
    glm::ivec2 drawnViewport_{0};
    bool retained_ = true;
};

} // namespace engine
