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

class Renderer
{
  public:
    // Without the font the UI draws no text (and says so in the log).
    explicit Renderer(int samples = 4);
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
    size_t UiQuads() const { return ui_->LastQuadCount(); }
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
};

} // namespace engine
