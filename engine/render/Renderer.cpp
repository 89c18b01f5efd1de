#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/effects/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

namespace engine
{

Renderer::Renderer(int samples) : target_(samples)
{
    std::shared_ptr<const FontAtlas> font = FontAtlas::Shared(FontAtlas::kDefaultFont, fontError_);
    if (!font)
    {
        Log::Write("The UI has no text: " + fontError_);
    }
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>(font);
}

Renderer::~Renderer() = default;

CameraView Renderer::ViewOf(const World& world, glm::ivec2 size)
{
    const Camera* camera = Camera::Main(world);
    if (!camera)
    {
        return CameraView::Default(size);
    }
    CameraLens lens;
    lens.orthographic = camera->orthographic;
    lens.orthographicSize = camera->orthographicSize > 0.0f ? camera->orthographicSize : 5.0f;
    lens.fieldOfView = camera->fieldOfView;
    const Transform& t = camera->GetTransform();
    return CameraView::Make(t.Position(), t.Rotation(), lens, size);
}

void Renderer::SetScreenSize(World& world, glm::ivec2 size)
{
    UiSystem* ui = world.GetSystem<UiSystem>();
    const glm::vec2 pixels(size);
    if (ui && ui->ScreenSize() != pixels)
    {
        ui->SetScreenSize(pixels);
        // Layout groups place their children in the layout pass; run it now so
        // the first picture at a new size is not laid out for the old one.
        ui->UpdateLayouts();
    }
}

void Renderer::Render(World& world, glm::ivec2 size)
{
    size = glm::max(size, glm::ivec2(1));
    SetScreenSize(world, size);
    view_ = ViewOf(world, size);

    target_.Resize(size);
    target_.BeginDraw();
    const glm::vec4 sky = SceneRenderer::kBackground;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(world, view_);
    ui_->Draw(world, view_);
    target_.Resolve();
}

} // namespace engine
