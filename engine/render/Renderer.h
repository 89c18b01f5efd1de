#pragma once
// Draws a World: first every camera that draws into a picture (its layers
// only, on a clear background, into an offscreen target of the picture's
// size), then the 3D pass through the main camera, then the UI pass on top,
// which can show those pictures, into an offscreen target the size asked for.
// The same frame can then be read back (screenshots, tests) or shown in the
// window. Before drawing it tells the UI system the screen size, so canvases
// lay out for the picture actually being made. Needs a current OpenGL 3.3
// context (a Window).
//
// Cameras drawing into the same picture draw in scene order, each over the
// last. A camera naming a picture that is not a render target in the catalog
// draws nothing and is logged once.
//
// A frame that would come out as the last one (nothing moved or changed,
// no camera drew a picture) is not drawn again: the target keeps it.
//
// Multisampling follows the renderer's real cost (Multisampling): the count
// asked for on a GPU, none on a software rasteriser; both counts are logged
// when the renderer is made, and pictures get the same count as the screen.
#include "engine/render/CameraView.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace engine
{

class Camera;
class World;

struct RendererSettings
{
    int samples = 4;                // multisampling asked for
    bool samplesOnSoftware = false; // give them even to a software rasteriser
    // The renderer as it was before sizes chose meshes and the UI was kept
    // from frame to frame: one coarse cut for every figure part, every label
    // laid out and the whole UI uploaded every frame, outlines as quads of
    // their own. Only the benchmark's comparison asks for it.
    bool baseline = false;
};

struct FrameStats
{
    bool redrawn = false; // false: the frame was the last one again, nothing drawn
    int triangles = 0;    // the 3D pass's and the UI's
    int drawCalls = 0;
    size_t uiQuads = 0;
    size_t uiUploadedQuads = 0;
};

class Renderer
{
  public:
    // Without the font the UI draws no text (and says so in the log).
    explicit Renderer(const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Render(World& world, glm::ivec2 size);
    // The last rendered frame, top row first, opaque.
    RgbaImage ReadPixels() const { return target_.ReadPixels(); }
    // Shows the last rendered frame on the window's framebuffer (then swap).
    void BlitToScreen(glm::ivec2 drawableSize) const { target_.BlitToScreen(drawableSize); }

    const CameraView& View() const { return view_; }
    const SceneStats& Stats() const { return scene_->Stats(); }
    const FrameStats& LastFrame() const { return frame_; }
    size_t UiQuads() const { return ui_->LastQuadCount(); }
    size_t TextLayouts() const { return ui_->TextLayouts(); }
    // The samples each pixel of the frame has (0: not multisampled).
    int Samples() const { return target_.Samples(); }

    // The benchmark's practical floor: freezes the last frame (its shapes in
    // one static buffer, its UI as uploaded), then draws it again as often as
    // asked with no CPU work, at the last frame's size. Pictures cameras drew
    // are shown as they were, not drawn again.
    void FreezeFrame();
    void RenderFrozen();
    const std::string& FontError() const { return fontError_; }

    // The view the main camera (or the default one) gives for a picture of `size`.
    static CameraView ViewOf(const World& world, glm::ivec2 size);
    static CameraView ViewOf(const Camera& camera, glm::ivec2 size);
    // The last picture a camera drew into `pictureId`, read back; empty when none did last frame.
    RgbaImage ReadPicture(const std::string& pictureId) const;
    // Makes the UI system (if any) lay out for a screen of `size`.
    static void SetScreenSize(World& world, glm::ivec2 size);

  private:
    void DrawPictures(World& world);

    RenderTarget target_;
    std::unordered_map<std::string, std::unique_ptr<RenderTarget>> pictures_;
    UiRenderer::PictureTextures pictureTextures_;
    std::set<std::string> reportedPictures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    CameraView view_;
    std::string fontError_;
    FrameStats frame_;
    int pictureTriangles_ = 0; // this frame's, in pictures
    int pictureDraws_ = 0;
    bool baseline_ = false;
    bool shown_ = false; // the target holds the last prepared frame
};

} // namespace engine
