#include "engine/render/SceneRenderer.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/render/CharacterPose.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine
{
namespace
{

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColour;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColour;
out float vUnlit;
void main()
{
    // The cofactor matrix turns normals right under any scale, even a flat one.
    mat3 m = mat3(iModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal;
    vColour = iColour;
    vUnlit = iParams.x;
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

// A sun from above and a little behind the usual camera, a sky/ground ambient
// so the shaded side is never black, tuned so a face looking straight up
// shows its colour as the designer chose it.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
in float vUnlit;
uniform vec3 uSun;
out vec4 fragColour;
void main()
{
    float len = length(vNormal);
    vec3 n = len > 1e-8 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(n, uSun), 0.0);
    float ambient = mix(0.38, 0.58, n.y * 0.5 + 0.5);
    float light = ambient + 0.5 * diffuse;
    vec3 lit = vColour.rgb * light;
    fragColour = vec4(mix(lit, vColour.rgb, clamp(vUnlit, 0.0, 1.0)), vColour.a);
}
)";

const char* kGroundVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform mat4 uViewProjection;
uniform vec2 uCentre;
out vec2 vWorld;
void main()
{
    vWorld = aPosition + uCentre;
    gl_Position = uViewProjection * vec4(vWorld.x, 0.0, vWorld.y, 1.0);
}
)";

// Thin lines every unit and firmer ones every five, anti-aliased by their
// screen-space footprint, fading out where they get denser than the pixels.
const char* kGroundFragment = R"(#version 330 core
in vec2 vWorld;
uniform vec3 uBase;
uniform vec3 uLine;
out vec4 fragColour;
float GridLine(vec2 p, float spacing)
{
    vec2 cell = p / spacing;
    vec2 width = fwidth(cell);
    vec2 g = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(1e-5));
    float line = 1.0 - min(min(g.x, g.y), 1.0);
    float density = clamp(1.5 - max(width.x, width.y) * 6.0, 0.0, 1.0);
    return line * density;
}
void main()
{
    float l = max(GridLine(vWorld, 1.0) * 0.45, GridLine(vWorld, 5.0));
    fragColour = vec4(mix(uBase, uLine, l * 0.6), 1.0);
}
)";

constexpr float kGroundHalfSize = 400.0f;

MeshKind KindOf(MeshShape shape)
{
    switch (shape)
    {
    case MeshShape::Box:
        return MeshKind::Box;
    case MeshShape::Sphere:
        return MeshKind::Sphere;
    case MeshShape::Capsule:
        return MeshKind::Capsule;
    case MeshShape::Cylinder:
        return MeshKind::Cylinder;
    case MeshShape::Disc:
        return MeshKind::Disc;
    case MeshShape::Star:
        return MeshKind::Star;
    case MeshShape::Plane:
        return MeshKind::Plane;
    }
    return MeshKind::Box;
}

// A repeatable scatter: particle i of every burst flies the same way.
float Hash(uint32_t n)
{
    n = (n << 13U) ^ n;
    n = n * (n * n * 15731U + 789221U) + 1376312589U;
    return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

} // namespace

SceneRenderer::SceneRenderer()
{
    meshProgram_ = std::make_unique<ShaderProgram>("mesh", kMeshVertex, kMeshFragment);
    groundProgram_ = std::make_unique<ShaderProgram>("ground", kGroundVertex, kGroundFragment);
    meshes_ = std::make_unique<MeshLibrary>();
    lines_ = std::make_unique<LineBatch>();

    const float h = kGroundHalfSize;
    const float quad[] = {-h, -h, h, -h, h, h, -h, -h, h, h, -h, h};
    glGenVertexArrays(1, &groundVao_);
    glBindVertexArray(groundVao_);
    glGenBuffers(1, &groundVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer()
{
    glDeleteBuffers(1, &groundVbo_);
    glDeleteVertexArrays(1, &groundVao_);
}

void SceneRenderer::Add(MeshKind kind, const MeshInstance& instance)
{
    auto& list = instance.colour.a < 0.999f ? seeThrough_ : opaque_;
    list[static_cast<size_t>(kind)].push_back(instance);
}

void SceneRenderer::Collect(World& world, LayerMask layers)
{
    for (auto& list : opaque_)
    {
        list.clear();
    }
    for (auto& list : seeThrough_)
    {
        list.clear();
    }
    stats_ = {};

    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>())
    {
        if (!renderer->Visible() || renderer->color.a <= 0.0f || !layers.Contains(renderer->Object().Layer()))
        {
            continue;
        }
        const SceneObject& object = renderer->Object();
        const glm::mat4 model = object.GetTransform().LocalToWorld();
        if (renderer->shape == MeshShape::Capsule)
        {
            if (std::optional<CharacterPose> pose = CharacterPose::Of(object))
            {
                figure_.clear();
                CharacterFigure::Build(*pose, model, renderer->color, figure_);
                for (const FigurePart& part : figure_)
                {
                    Add(part.kind, part.instance);
                }
                ++stats_.characters;
                continue;
            }
        }
        Add(KindOf(renderer->shape), MeshInstance{model, renderer->color, glm::vec4(0.0f)});
        ++stats_.meshes;
    }

    for (ParticleEffect* effect : world.FindAll<ParticleEffect>())
    {
        if (!effect->IsActiveAndEnabled() || !effect->IsPlaying() || effect->count <= 0 ||
            !layers.Contains(effect->Object().Layer()))
        {
            continue;
        }
        ++stats_.particleEffects;
        const glm::vec3 origin = effect->GetTransform().Position();
        const float duration = std::max(effect->Duration(), 0.01f);
        const float elapsed = effect->ElapsedTime();
        for (int i = 0; i < effect->count; ++i)
        {
            const auto n = static_cast<uint32_t>(i);
            float t = elapsed / duration;
            if (effect->looping)
            {
                // A steady fountain: each particle starts its own flight at its own offset.
                t += static_cast<float>(i) / static_cast<float>(effect->count);
                t -= std::floor(t);
            }
            t = std::clamp(t, 0.0f, 1.0f);
            const float angle = Hash(n * 3 + 1) * 6.2831853f;
            const float rise = 0.15f + 0.6f * Hash(n * 3 + 2);
            const float speed = 0.55f + 0.45f * Hash(n * 3 + 3);
            const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(angle), rise, std::sin(angle)));
            const float travel = 1.0f - (1.0f - t) * (1.0f - t); // quick out, slowing down
            const glm::vec3 p = origin + dir * (effect->spread * speed * travel);
            const float size = effect->size * (1.0f - 0.6f * t);
            glm::vec4 colour = effect->color;
            colour.a *= std::pow(1.0f - t, 0.7f);
            if (colour.a <= 0.01f || size <= 0.0f)
            {
                continue;
            }
            const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(size));
            // Always blended, so particles never punch holes into each other's glow.
            seeThrough_[static_cast<size_t>(MeshKind::Sphere)].push_back(MeshInstance{
                model, glm::vec4(glm::vec3(colour), std::min(colour.a, 0.998f)), glm::vec4(0.75f, 0, 0, 0)});
        }
    }
}

void SceneRenderer::DrawGround(const CameraView& view)
{
    // Centred under what the camera looks at, so the grid never runs out.
    glm::vec3 focus(0.0f);
    if (!view.ScreenToGround(glm::vec2(view.Viewport()) * 0.5f, focus))
    {
        focus = view.Position();
    }
    const glm::vec2 centre(std::round(focus.x / 5.0f) * 5.0f, std::round(focus.z / 5.0f) * 5.0f);
    groundProgram_->Use();
    groundProgram_->Set("uViewProjection", view.ViewProjection());
    groundProgram_->Set("uCentre", centre);
    groundProgram_->Set("uBase", glm::vec3(0.42f, 0.54f, 0.38f));
    groundProgram_->Set("uLine", glm::vec3(0.30f, 0.40f, 0.27f));
    // Pushed back a little so flat shapes lying on the ground win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 4.0f);
    glBindVertexArray(groundVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Draw(World& world, const CameraView& view, LayerMask layers)
{
    Collect(world, layers);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (layers.Contains(0))
    {
        DrawGround(view);
    }

    // Meshes are wound counter-clockwise seen from outside; the view turns the
    // engine's left-handed axes into GL's right-handed ones, a mirror, so the
    // faces turned to the camera arrive clockwise. Culling the others matters
    // most for see-through shapes, whose far side would otherwise show through.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    meshProgram_->Use();
    meshProgram_->Set("uViewProjection", view.ViewProjection());
    meshProgram_->Set("uSun", glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f)));
    for (size_t k = 0; k < opaque_.size(); ++k)
    {
        meshes_->Draw(static_cast<MeshKind>(k), opaque_[k]);
    }
    glDisable(GL_CULL_FACE);

    lines_->Begin(view);
    std::vector<glm::vec3> points;
    for (LineRenderer* line : world.FindAll<LineRenderer>())
    {
        if (!line->Visible() || !layers.Contains(line->Object().Layer()))
        {
            continue;
        }
        const glm::mat4 model = line->GetTransform().LocalToWorld();
        points.clear();
        for (glm::vec3 p : line->points)
        {
            points.push_back(glm::vec3(model * glm::vec4(p, 1.0f)));
        }
        // Width stays in world units, whatever the object's scale.
        lines_->Polyline(points, line->loop, line->width, line->color);
        ++stats_.lines;
    }
    lines_->End();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    meshProgram_->Use();
    for (size_t k = 0; k < seeThrough_.size(); ++k)
    {
        meshes_->Draw(static_cast<MeshKind>(k), seeThrough_[k]);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine
