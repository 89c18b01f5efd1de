#pragma once
// Pixels read back from the renderer, top row first, 8-bit RGBA. Tests probe
// it; screenshots write it as PNG.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine
{

class RgbaImage
{
  public:
    RgbaImage() = default;
    RgbaImage(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // (0, 0) is the top-left pixel, as on screen.
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 colour);
    uint8_t* Data() { return pixels_.data(); }
    const uint8_t* Data() const { return pixels_.data(); }

    // Mirrors the rows: OpenGL reads the bottom row first.
    void FlipVertically();
    // Framebuffer alpha is whatever blending left there; an image on disk must be opaque.
    void MakeOpaque();

    // Returns false with `error` naming the file when it cannot be written.
    bool WritePng(const std::filesystem::path& file, std::string& error) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
