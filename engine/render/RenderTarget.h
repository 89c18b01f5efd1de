#pragma once
// The framebuffer every frame is drawn into: multisampled colour and depth,
// resolved into a plain texture-backed framebuffer that is either read back
// (screenshots, tests) or copied to the window. Without samples the frame is
// drawn straight into the plain framebuffer and there is nothing to resolve.
// Drawing never goes straight to the window, so the headless and the
// windowed path are the same path.
#include "engine/render/RgbaImage.h"

#include <glm/glm.hpp>

namespace engine
{

class RenderTarget
{
  public:
    // `samples` as Multisampling chose them; 0 for none.
    explicit RenderTarget(int samples);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates when the size changes; cheap otherwise.
    void Resize(glm::ivec2 size);
    glm::ivec2 Size() const { return size_; }
    int Samples() const { return samples_; }

    // Binds the drawing framebuffer and sets the viewport to the whole target.
    void BeginDraw();
    // Resolves the samples into the readable framebuffer.
    void Resolve();
    // After Resolve: the pixels, top row first, opaque.
    RgbaImage ReadPixels() const;
    // After Resolve: copies the picture onto the window's framebuffer, stretched to `windowSize`.
    void BlitToScreen(glm::ivec2 windowSize) const;
    // After Resolve: the picture as a texture (bottom row first, as GL keeps it), for the UI to show.
    unsigned ColourTexture() const { return resolveColour_; }

  private:
    void Release();

    int samples_ = 0;
    glm::ivec2 size_{0};
    unsigned drawFbo_ = 0;
    unsigned drawColour_ = 0;
    unsigned drawDepth_ = 0;
    unsigned resolveFbo_ = 0;
    unsigned resolveColour_ = 0; // a texture
};

} // namespace engine
