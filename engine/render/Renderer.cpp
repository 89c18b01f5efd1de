/*
 * Turns a World into a finished frame, and skips the drawing when the last one still holds. Render
 * settles the size and the view, draws the camera pictures, prepares the scene, and then either
 * rests or submits scene and UI into target_ and resolves it. The pictures go through the same
 * scene_ as the main view, so DrawPictures has to finish before the main Prepare; their textures
 * reach the UI through pictureTextures_. Resting depends on shown_, which tells whether target_
 * holds the last prepared frame. FreezeFrame and RenderFrozen replay what a Render has prepared.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Multisampling.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraShake.h"

#include <epoxy/gl.h>

namespace engine
{

Renderer::Renderer(const RendererSettings& settings)
    : target_(Multisampling::Setup(settings.samples, settings.samplesOnSoftware || settings.baseline))
{
    std::shared_ptr<const FontAtlas> font = FontAtlas::Shared(FontAtlas::kDefaultFont, fontError_);
    if (!font)
    {
        Log::Write("The UI has no text: " + fontError_);
    }
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>(font);
    if (settings.baseline)
    {
        baseline_ = true;
        scene_->SetBaseline(true);
        ui_->SetRetained(false);
    }
}

Renderer::~Renderer() = default;

CameraView Renderer::ViewOf(const World& world, glm::ivec2 size)
{
    const Camera* camera = Camera::Main(world);
    return camera ? ViewOf(*camera, size) : CameraView::Default(size);
}

CameraView Renderer::ViewOf(const Camera& camera, glm::ivec2 size)
{
    CameraLens lens;
    lens.orthographic = camera.orthographic;
    // A size of zero or less would give a view without height, so 5 stands in for it.
    lens.orthographicSize = camera.orthographicSize > 0.0f ? camera.orthographicSize : 5.0f;
    lens.fieldOfView = camera.fieldOfView;
    const Transform& t = camera.GetTransform();
    glm::vec3 at = t.Position();
    if (const CameraShake* shake = camera.Object().GetComponent<CameraShake>())
    {
        // The shake moves the eye and leaves the rotation as it is.
        at += shake->Offset(camera.GetWorld().Time().UnscaledNow());
    }
    return CameraView::Make(at, t.Rotation(), lens, size);
}

RgbaImage Renderer::ReadPicture(const std::string& pictureId) const
{
    auto it = pictures_.find(pictureId);
    // A target counts only if a camera drew into it in the last DrawPictures, which is what an
    // entry in pictureTextures_ records.
    return it == pictures_.end() || !pictureTextures_.contains(pictureId) ? RgbaImage()
                                                                          : it->second->ReadPixels();
}

void Renderer::DrawPictures(World& world)
{
    pictureTextures_.clear();
    pictureTriangles_ = 0;
    pictureDraws_ = 0;
    UiSystem* ui = world.GetSystem<UiSystem>();
    for (const Camera* camera : Camera::PictureCameras(world))
    {
        const PictureInfo* picture = ui ? ui->Pictures().Find(camera->targetPicture) : nullptr;
        if (!picture || picture->shape != PictureShape::RenderTarget)
        {
            // The insert reports true only for a name not yet in the set, so a camera that fails
            // every frame is logged on the first one.
            if (reportedPictures_.insert(camera->targetPicture).second)
            {
                Log::Format("Camera \"{}\" draws into \"{}\", which is not a renderTarget picture of the "
                            "catalog; it draws nothing",
                            camera->Object().Path(), camera->targetPicture);
            }
            continue;
        }
        std::unique_ptr<RenderTarget>& target = pictures_[picture->id];
        if (!target)
        {
            target = std::make_unique<RenderTarget>(target_.Samples());
        }
        target->Resize(picture->PixelSize());
        target->BeginDraw();
        // glClear leaves depth untouched while depth writes are off, so they are switched on
        // before it.
        glDepthMask(GL_TRUE);
        if (!pictureTextures_.contains(picture->id))
        {
            // Clear, so the UI under the image shows wherever the camera sees nothing.
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        else
        {
            // A later camera on the same picture keeps the colours already there but starts with
            // fresh depth, so its shapes land on top whatever their distance.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        scene_->Draw(world, ViewOf(*camera, target->Size()), camera->cullingMask);
        // The scene's counts start over with each view it collects, so they are added up here
        // before the next camera replaces them.
        pictureTriangles_ += scene_->Stats().triangles;
        pictureDraws_ += scene_->Stats().drawCalls;
        target->Resolve();
        // The entry also marks the picture as drawn, for the choice of clear above and the erase
        // below. It is set anew each time because Resize may have made another texture.
        pictureTextures_[picture->id] = target->ColourTexture();
    }
    // A picture no camera drew this frame lets its memory go.
    std::erase_if(pictures_, [&](const auto& entry) { return !pictureTextures_.contains(entry.first); });
}

void Renderer::SetScreenSize(World& world, glm::ivec2 size)
{
    UiSystem* ui = world.GetSystem<UiSystem>();
    const glm::vec2 pixels(size);
    if (ui && ui->ScreenSize() != pixels)
    {
        // The size decides where presses land: input as much as the presses themselves.
        if (UiInput* input = world.GetSystem<UiInput>())
        {
            input->Publish({.kind = InputEvent::Kind::ScreenSize, .position = pixels});
        }
        ui->ResizeScreen(pixels);
    }
}

void Renderer::Render(World& world, glm::ivec2 size)
{
    // Clamped the same way as in RenderTarget::Resize; otherwise a 0 x 0 window would never equal
    // target_.Size() and could not rest.
    size = glm::max(size, glm::ivec2(1));
    SetScreenSize(world, size);
    view_ = ViewOf(world, size);
    const Camera* main = Camera::Main(world);
    const LayerMask layers = main ? main->cullingMask : LayerMask::Everything();

    DrawPictures(world);
    const bool sceneAtRest = scene_->Prepare(world, view_, layers);
    const bool mayRest =
        !baseline_ && shown_ && sceneAtRest && pictureTextures_.empty() && size == target_.Size();
    // The UI is built before drawing when the frame may be at rest (the UI
    // decides) and for the old renderer, which did not overlap the two.
    const bool uiFirst = mayRest || baseline_;
    // The order of the operands matters: with uiFirst set the UI is prepared even when the frame
    // may not rest, and mayRest then decides whether its answer counts.
    if (uiFirst && ui_->Prepare(world, view_, pictureTextures_, layers) && mayRest)
    {
        // Nothing moved, nothing changed colour, no camera drew a picture: the
        // picture in the target is this frame's already.
        frame_ = FrameStats{};
        frame_.uiQuads = ui_->LastQuadCount();
        return;
    }
    // A new size discards the old picture. That loses nothing, as resting already required an
    // equal size.
    target_.Resize(size);
    target_.BeginDraw();
    const glm::vec4 sky = SceneRenderer::kBackground;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Submit();
    if (!uiFirst)
    {
        // A software rasteriser gets going on the shapes while the CPU builds
        // the UI; a GPU only sees its work a little earlier.
        glFlush();
        ui_->Prepare(world, view_, pictureTextures_, layers);
    }
    const int uiDraws = ui_->Submit();
    target_.Resolve();
    shown_ = true;
    frame_.redrawn = true;
    // Each UI quad is two triangles, so 100 quads add 200.
    frame_.triangles =
        pictureTriangles_ + scene_->Stats().triangles + static_cast<int>(ui_->LastQuadCount()) * 2;
    frame_.drawCalls = pictureDraws_ + scene_->Stats().drawCalls + uiDraws;
    frame_.uiQuads = ui_->LastQuadCount();
    frame_.uiUploadedQuads = ui_->LastUploadedQuads();
}

void Renderer::FreezeFrame()
{
    scene_->Freeze();
}

void Renderer::RenderFrozen()
{
    target_.BeginDraw();
    const glm::vec4 sky = SceneRenderer::kBackground;
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SceneStats scene = scene_->DrawFrozen(view_);
    const int uiDraws = ui_->DrawAgain();
    target_.Resolve();
    shown_ = false; // the target holds the frozen frame now, not the last prepared one
    frame_.redrawn = true;
    frame_.triangles = scene.triangles + static_cast<int>(ui_->LastQuadCount()) * 2;
    frame_.drawCalls = scene.drawCalls + uiDraws;
    frame_.uiUploadedQuads = 0;
}

} // namespace engine
