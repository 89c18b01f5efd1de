/*
 * Owns the GL framebuffers, renderbuffers and texture that a frame passes through. Resize builds
 * them and has to come first; after that a frame runs BeginDraw, the caller's drawing, then
 * Resolve, and the finished picture is then in the resolve framebuffer for ReadPixels and
 * BlitToScreen. With zero samples the draw and resolve handles name the same framebuffer, and
 * Release and Resolve both test for that. The GL context has to be current for these calls, the
 * destructor included.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/GlPlatform.h"

#include <algorithm>
#include <cassert>

namespace engine
{

RenderTarget::RenderTarget(int samples) : samples_(std::max(samples, 0)) {}

RenderTarget::~RenderTarget()
{
    Release();
}

void RenderTarget::Release()
{
    // Without samples both handles hold one name, which is deleted once, below, as the resolve
    // framebuffer.
    if (drawFbo_ != resolveFbo_)
    {
        glDeleteFramebuffers(1, &drawFbo_);
    }
    // GL ignores the name 0 here, so a target that was never sized, or has no drawColour_, goes
    // through this too.
    glDeleteRenderbuffers(1, &drawColour_);
    glDeleteRenderbuffers(1, &drawDepth_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteTextures(1, &resolveColour_);
    // Zeroed handles and size let Release run twice and make the next Resize allocate, since no
    // clamped size equals (0, 0).
    drawFbo_ = drawColour_ = drawDepth_ = resolveFbo_ = resolveColour_ = 0;
    size_ = glm::ivec2(0);
}

void RenderTarget::Resize(glm::ivec2 size)
{
    // A request for 0 x 600 becomes 1 x 600, because an attachment without area leaves a
    // framebuffer incomplete.
    size = glm::max(size, glm::ivec2(1));
    if (size == size_)
    {
        return;
    }
    Release();
    size_ = size;

    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glGenTextures(1, &resolveColour_);
    glBindTexture(GL_TEXTURE_2D, resolveColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColour_, 0);
    if (samples_ == 0)
    {
        // Drawn straight into the picture: it only needs a depth buffer too.
        glGenRenderbuffers(1, &drawDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
        drawFbo_ = resolveFbo_;
    }
    assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
           "resolve framebuffer incomplete");
    if (samples_ == 0)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }

    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &drawColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
    glGenRenderbuffers(1, &drawDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
           "drawing framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BeginDraw()
{
    assert(drawFbo_ != 0 && "RenderTarget::BeginDraw before Resize");
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Resolve()
{
    if (drawFbo_ == resolveFbo_)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving samples needs source and destination rectangles of equal size. Depth is not
    // carried over, so the resolve framebuffer holds colour alone.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage RenderTarget::ReadPixels() const
{
    RgbaImage image(size_.x, size_.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.FlipVertically();
    image.MakeOpaque();
    return image;
}

void RenderTarget::BlitToScreen(glm::ivec2 windowSize) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretching works because the source is the single-sampled framebuffer; a multisampled one
    // can be blitted at equal size only.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine
