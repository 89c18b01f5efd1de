/*
 * Collects a frame's flat quads on the CPU, brings the vertex buffer into step with them and draws
 * them with one shader that works each shape out from a signed distance. A frame runs from Begin
 * through Shape, Glyph and Picture, which all append through Push, to End, which uploads and
 * draws. Upload compares the new vertices with a CPU mirror of the buffer and then swaps the two,
 * so the mirror has to match what GL holds. Runs split the stream where the picture texture
 * changes, and Submit draws run by run. Unchanged has to be asked before End, which empties the
 * frame's list.
 */
#include "engine/render/UiBatch.h"

#include "engine/render/FontAtlas.h"

#include "engine/render/GlPlatform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine
{
namespace
{

// Turns pixels into clip space and flips y, because GL's y runs up: in an 800 by 600 viewport,
// pixel (200, 0) becomes (-0.5, 1), on the top edge. The untouched pixel position goes along as
// vPixel so the fragment shader can test it against the clip rectangle.
const char* kVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aClip;
layout(location = 5) in vec4 aOutline;
uniform vec2 uViewport;
out vec2 vPixel;
out vec4 vClip;
out vec2 vLocal;
out vec4 vColour;
out vec4 vShape;
out vec4 vOutline;
void main()
{
    vLocal = aLocal;
    vOutline = aOutline;
    vColour = aColour;
    vShape = aShape;
    vClip = aClip;
    vPixel = aPosition;
    vec2 ndc = aPosition / uViewport * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Signed distances in pixels (negative inside), turned into one pixel of anti-aliasing.
const char* kFragment = R"(in vec2 vLocal;
in vec4 vColour;
in vec4 vShape;
in vec2 vPixel;
in vec4 vClip;
in vec4 vOutline;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
out vec4 fragColour;

float RoundedRect(vec2 p, vec2 halfSize, float corner)
{
    corner = min(corner, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + corner;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - corner;
}

float Ellipse(vec2 p, vec2 halfSize)
{
    halfSize = max(halfSize, vec2(0.001));
    return (length(p / halfSize) - 1.0) * min(halfSize.x, halfSize.y);
}

float Star(vec2 p, float r)
{
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.y = -p.y; // screen y runs down; the star points up
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Edge(vec2 p, vec2 a, vec2 b)
{
    vec2 e = b - a;
    vec2 n = normalize(vec2(e.y, -e.x));
    return dot(p - a, n);
}

float Triangle(vec2 p, vec2 halfSize)
{
    vec2 top = vec2(0.0, -halfSize.y);
    vec2 right = vec2(halfSize.x, halfSize.y);
    vec2 left = vec2(-halfSize.x, halfSize.y);
    return max(max(Edge(p, top, right), Edge(p, right, left)), Edge(p, left, top));
}

float Diamond(vec2 p, vec2 halfSize)
{
    vec2 k = 1.0 / max(halfSize, vec2(0.001));
    return (dot(abs(p), k) - 1.0) / length(k);
}

float Dot2(vec2 v)
{
    return dot(v, v);
}

float Heart(vec2 p, vec2 halfSize)
{
    // A heart about 1.25 wide and 1.15 tall with its tip at the origin, y up;
    // scaled to fit the quad and centred on it.
    float s = min(2.0 * halfSize.y / 1.15, 2.0 * halfSize.x / 1.25);
    vec2 q = vec2(abs(p.x), -p.y) / s + vec2(0.0, 0.55);
    float d;
    if (q.y + q.x > 1.0)
        d = sqrt(Dot2(q - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    else
        d = sqrt(min(Dot2(q - vec2(0.0, 1.0)), Dot2(q - 0.5 * max(q.x + q.y, 0.0)))) * sign(q.x - q.y);
    return d * s;
}

void main()
{
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x >= vClip.z || vPixel.y >= vClip.w)
        discard;
    int shape = int(vShape.x + 0.5);
    if (shape == 8)
    {
        // Pictures hold premultiplied colour; the blend wants it straight.
        vec4 p = texture(uPicture, vLocal);
        vec3 straight = p.a > 0.0 ? p.rgb / p.a : vec3(0.0);
        fragColour = vec4(straight * vColour.rgb, p.a * vColour.a);
        if (fragColour.a <= 0.0)
            discard;
        return;
    }
    float alpha;
    if (shape == 1)
    {
        float d = texture(uAtlas, vLocal).r;
        float edge = 0.502 - vShape.y;
        float w = max(fwidth(d) * 0.75, 0.0001);
        alpha = smoothstep(edge - w, edge + w, d);
        if (vShape.z > 0.0)
        {
            // The outline is the same glyph thickened, under the fill: blend the
            // fill over it here, as two quads drawn one over the other would.
            float fill = vColour.a * alpha;
            float outer = vOutline.a * smoothstep(edge - vShape.z - w, edge - vShape.z + w, d);
            float a = fill + (1.0 - fill) * outer;
            if (a <= 0.0)
                discard;
            vec3 rgb = (vColour.rgb * fill + vOutline.rgb * outer * (1.0 - fill)) / a;
            fragColour = vec4(rgb, a);
            return;
        }
    }
    else
    {
        vec2 halfSize = vShape.yz;
        float dist;
        if (shape == 2)
            dist = Ellipse(vLocal, halfSize);
        else if (shape == 3)
            dist = Star(vLocal, min(halfSize.x, halfSize.y));
        else if (shape == 4)
            dist = Triangle(vLocal, halfSize);
        else if (shape == 5)
            dist = abs(Ellipse(vLocal, halfSize - vShape.w * 0.5)) - vShape.w * 0.5;
        else if (shape == 6)
            dist = Diamond(vLocal, halfSize);
        else if (shape == 7)
            dist = Heart(vLocal, halfSize);
        else if (shape == 9)
            dist = max(abs(Ellipse(vLocal, halfSize - vShape.w * 0.5)) - vShape.w * 0.5, vLocal.x);
        else
            dist = RoundedRect(vLocal, halfSize, vShape.w);
        alpha = clamp(0.5 - dist, 0.0, 1.0);
    }
    fragColour = vec4(vColour.rgb, vColour.a * alpha);
    if (fragColour.a <= 0.0)
        discard;
}
)";

} // namespace

// Needs a current GL context. The attribute pointers are recorded once in the vertex array and
// refer to vbo_ by name, so Upload may reallocate that buffer's storage later without setting them
// again. Both buffers start without storage; Upload and Submit allocate it when the first quads
// come.
UiBatch::UiBatch()
{
    program_ = std::make_unique<ShaderProgram>("ui", kVertex, kFragment);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    // The locations, component counts and offsets here must match the layout lines of kVertex and
    // the fields of Vertex; a change to one needs the other two changed.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, clip)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, outline)));
    glBindVertexArray(0);

    // A blank atlas until a font arrives, so sampling is always defined.
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const unsigned char blank = 0;
    // Rows of a one-byte-per-pixel image are tightly packed, while GL by default expects each row
    // to start on a multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Has to run while the GL context that made these objects is still current.
UiBatch::~UiBatch()
{
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

// Refills the existing texture, so texture_ keeps its name and Submit needs no change. The font is
// also kept, since Glyph reads its Spread to turn weights into field units.
void UiBatch::SetFont(std::shared_ptr<const FontAtlas> font)
{
    font_ = std::move(font);
    // A null font leaves the earlier atlas in the texture, but Glyph then scales its weights by 0,
    // so thickening and outlines have no effect.
    if (!font_)
    {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->AtlasWidth(), font_->AtlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font_->AtlasPixels().data());
}

// Drops quads not yet ended but leaves onGpu_ alone, as the next Upload compares against it.
void UiBatch::Begin(glm::ivec2 viewport)
{
    viewport_ = viewport;
    vertices_.clear();
    // A frame starts with one run from quad 0 with no picture yet; Picture fills it in or adds
    // more.
    runs_.assign(1, Run{});
    ClearClip();
}

// Appends four vertices in the order top-left, top-right, bottom-right, bottom-left, which the
// index pattern in Submit relies on. The clip is copied into each vertex, so changing it affects
// later quads without breaking the draw call. Colour, shape, clip and outline are equal at all
// four corners, so interpolation leaves them constant across the quad.
void UiBatch::Push(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& local,
                   glm::vec4 colour, glm::vec4 shape, glm::vec4 outline)
{
    for (size_t i = 0; i < 4; ++i)
    {
        vertices_.push_back({corners[i], local[i], colour, shape, clip_, outline});
    }
}

void UiBatch::Shape(UiShape shape, const UiQuad& quad, glm::vec4 colour, float corner)
{
    if (colour.a <= 0.0f || quad.halfSize.x <= 0.0f || quad.halfSize.y <= 0.0f)
    {
        return;
    }
    // One pixel of margin so the anti-aliased edge is not cut off by the quad.
    const glm::vec2 h = quad.halfSize + 1.0f;
    // Local coordinates stay unrotated, so the shader always measures an upright shape and only
    // the corners turn.
    const std::array<glm::vec2, 4> local = {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y),
                                            glm::vec2(-h.x, h.y)};
    // With y running down, a positive angle turns clockwise: at a quarter turn, the local point
    // (10, 0) lands at (0, 10), below the centre.
    const float c = std::cos(quad.rotation);
    const float s = std::sin(quad.rotation);
    std::array<glm::vec2, 4> corners;
    for (size_t i = 0; i < 4; ++i)
    {
        corners[i] =
            quad.centre + glm::vec2(local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c);
    }
    // The true half size goes to the shader, not the padded one: a half size of 10 by 5 gives a
    // quad reaching 11 by 6, while the shape's edge stays at 10 by 5.
    Push(corners, local, colour, glm::vec4(static_cast<float>(shape), quad.halfSize, corner));
}

// Passes weights on as shifts of the distance threshold, so thickness costs no extra geometry. A
// glyph with a transparent fill is still pushed if it has an outline.
void UiBatch::Glyph(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 colour,
                    float weight, glm::vec4 outline, float outlineWeight)
{
    const bool outlined = outline.a > 0.0f && outlineWeight > 0.0f;
    if (colour.a <= 0.0f && !outlined)
    {
        return;
    }
    // The field spans `Spread` em for half of its 0..1 range.
    const float perEm = font_ ? 1.0f / (2.0f * font_->Spread()) : 0.0f;
    // The shader adds this to the fill's own shift, so outlineWeight counts from the unthickened
    // edge. With a Spread of 0.1, perEm is 5; weight 0.01 and outlineWeight 0.05 give shifts of
    // 0.05 and 0.2, 0.25 together. An outline no heavier than the fill gives 0, and the shader
    // then draws the fill alone.
    const float outlineShift = outlined ? std::max(outlineWeight - weight, 0.0f) * perEm : 0.0f;
    Push({min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)},
         {uvMin, glm::vec2(uvMax.x, uvMin.y), uvMax, glm::vec2(uvMin.x, uvMax.y)}, colour,
         glm::vec4(static_cast<float>(UiShape::Glyph), weight * perEm, outlineShift, 0.0f),
         outlined ? outline : glm::vec4(0.0f));
}

// Texture 0 is skipped because a run uses 0 to mean that it has no picture yet.
void UiBatch::Picture(glm::vec2 min, glm::vec2 max, unsigned texture, glm::vec4 colour)
{
    if (colour.a <= 0.0f || texture == 0 || max.x <= min.x || max.y <= min.y)
    {
        return;
    }
    // Covers a call made before the first Begin, when there is no run to look at.
    if (runs_.empty())
    {
        runs_.push_back(Run{});
    }
    // Quads before the first picture of a run sample nothing, so the run can take it on.
    if (runs_.back().picture == 0)
    {
        runs_.back().picture = texture;
    }
    else if (runs_.back().picture != texture)
    {
        // The new run starts at the quad about to be pushed. After 10 shapes, picture A, 3 glyphs
        // and picture B, run 0 holds quads 0 to 13 with A, and run 1 starts at 14 with B. Going
        // back to A later starts a third run, since painter's order forbids regrouping.
        runs_.push_back(Run{QuadCount(), texture});
    }
    // GL keeps the bottom row first: the top of the quad samples v = 1.
    Push({min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)},
         {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)}, colour,
         glm::vec4(static_cast<float>(UiShape::Picture), 0.0f, 0.0f, 0.0f));
}

// Brings vbo_ up to date in one of three ways: nothing for an empty frame, everything when the
// buffer is too small or retaining is off, otherwise just the changed stretches. uploadedQuads_
// counts what was sent.
void UiBatch::Upload()
{
    const size_t quads = vertices_.size() / 4;
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (quads == 0)
    {
        uploadedQuads_ = 0;
    }
    else if (!retained_ || bytes > vertexCapacity_)
    {
        // Doubling leaves room to grow: 100 quads reserve space for 200, so the next reallocation
        // comes at 201. Passing no data discards the old contents, which is why the whole stream
        // has to follow.
        vertexCapacity_ = std::max(vertexCapacity_, bytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
        uploadedQuads_ = quads;
    }
    else
    {
        // Runs of changed quads, merged across short unchanged gaps so a
        // scatter of changes does not become hundreds of tiny uploads.
        constexpr size_t kGap = 16;
        // Quads past the end of the last frame's stream have nothing to be compared with and count
        // as changed.
        const size_t kept = std::min(quads, onGpu_.size() / 4);
        const size_t quadBytes = 4 * sizeof(Vertex);
        uploadedQuads_ = 0;
        size_t runStart = SIZE_MAX;
        size_t runEnd = 0;
        auto flush = [&]
        {
            if (runStart != SIZE_MAX)
            {
                glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(runStart * quadBytes),
                                static_cast<GLsizeiptr>((runEnd - runStart) * quadBytes),
                                &vertices_[runStart * 4]);
                uploadedQuads_ += runEnd - runStart;
                runStart = SIZE_MAX;
            }
        };
        for (size_t q = 0; q < quads; ++q)
        {
            // A bytewise comparison can at worst call equal values different, such as 0.0 and
            // -0.0, which costs an upload but never leaves a stale quad.
            const bool same = q < kept && std::memcmp(&vertices_[q * 4], &onGpu_[q * 4], quadBytes) == 0;
            if (same)
            {
                continue;
            }
            // runEnd is one past the last changed quad. If quad 3 changed, runEnd is 4: a change
            // at 20 joins the run and sends quads 3 to 20, 18 in all, while a change at 21 flushes
            // first.
            if (runStart != SIZE_MAX && q > runEnd + kGap)
            {
                flush();
            }
            if (runStart == SIZE_MAX)
            {
                runStart = q;
            }
            runEnd = q + 1;
        }
        // The last run has no later change to trigger its upload.
        flush();
    }
    // The new frame becomes the mirror, and vertices_ takes the old storage, which End clears and
    // later frames reuse without allocating.
    onGpu_.swap(vertices_);
    drawnRuns_ = runs_.empty() ? std::vector<Run>(1) : runs_;
}

// Compares viewport, runs and vertices, because the same quads look different in another viewport
// or with another picture. It sees texture names, not their contents. Before the first End
// drawnRuns_ is empty while runs has at least one entry, so the answer is false.
bool UiBatch::Unchanged() const
{
    const std::vector<Run> runs = runs_.empty() ? std::vector<Run>(1) : runs_;
    return viewport_ == drawnViewport_ && runs == drawnRuns_ && vertices_.size() == onGpu_.size() &&
           (vertices_.empty() ||
            std::memcmp(vertices_.data(), onGpu_.data(), vertices_.size() * sizeof(Vertex)) == 0);
}

// Draws from onGpu_ and drawnRuns_, not the frame being built, which lets DrawAgain repeat the
// picture after End has cleared the lists.
int UiBatch::Submit()
{
    drawnViewport_ = viewport_;
    const size_t quads = onGpu_.size() / 4;
    if (quads == 0)
    {
        return 0;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    // The index pattern is the same for any content, so it is rebuilt only on growth, again with
    // double the room. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (quads > indexCapacity_)
    {
        indexCapacity_ = quads * 2;
        std::vector<uint32_t> indices;
        indices.reserve(indexCapacity_ * 6);
        for (uint32_t q = 0; q < indexCapacity_; ++q)
        {
            const uint32_t b = q * 4;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that coverage adds up in the target: 0.5 over 0.5 gives
    // 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    program_->Set("uViewport", glm::vec2(viewport_));
    program_->Set("uAtlas", 0);
    program_->Set("uPicture", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    int draws = 0;
    for (size_t r = 0; r < drawnRuns_.size(); ++r)
    {
        const size_t first = drawnRuns_[r].firstQuad;
        // A run ends where the next begins, and the last one at the end of the stream.
        const size_t last = r + 1 < drawnRuns_.size() ? drawnRuns_[r + 1].firstQuad : quads;
        if (last <= first)
        {
            continue;
        }
        glActiveTexture(GL_TEXTURE1);
        // Without a picture the unit still needs something defined to sample.
        glBindTexture(GL_TEXTURE_2D, drawnRuns_[r].picture != 0 ? drawnRuns_[r].picture : texture_);
        // The last argument is a byte offset into the index buffer: a run starting at quad 14
        // skips 84 indices, or 336 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((last - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
        ++draws;
    }
    // Unit 1 is still active here, so this releases the last picture before unit 0 is made active
    // again.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return draws;
}

// Upload must come before Submit, which draws what the swap left in onGpu_. Clearing afterwards
// leaves QuadCount at 0, so a caller that wants the count has to read it before this call.
int UiBatch::End()
{
    glBindVertexArray(vao_);
    Upload();
    vertices_.clear();
    runs_.assign(1, Run{});
    return Submit();
}

// Uses the current viewport_, so a Begin with another size since the last End rescales the old
// quads.
int UiBatch::DrawAgain()
{
    return Submit();
}

} // namespace engine
