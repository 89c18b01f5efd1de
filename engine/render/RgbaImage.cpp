/*
 * Stores an image as one tightly packed byte array, four bytes a pixel and row after row. A
 * framebuffer read fills it through Data, after which FlipVertically and MakeOpaque turn it into
 * the top-first, opaque form that WritePng saves.
 */
#include "engine/render/RgbaImage.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cassert>

namespace engine
{

// The sides widen to size_t before multiplying, because 40000 x 20000 x 4 bytes no longer fits an
// int. Pixels start as transparent black.
RgbaImage::RgbaImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)
{
    assert(width >= 0 && height >= 0 && "RgbaImage: negative size");
}

glm::u8vec4 RgbaImage::At(int x, int y) const
{
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "RgbaImage::At: outside the image");
    // Byte offset of the pixel's red: in an image 10 wide, (3, 2) gives (2 * 10 + 3) * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void RgbaImage::Set(int x, int y, glm::u8vec4 colour)
{
    assert(x >= 0 && y >= 0 && x < width_ && y < height_ && "RgbaImage::Set: outside the image");
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = colour.r;
    pixels_[i + 1] = colour.g;
    pixels_[i + 2] = colour.b;
    pixels_[i + 3] = colour.a;
}

void RgbaImage::FlipVertically()
{
    const size_t row = static_cast<size_t>(width_) * 4;
    // Stops at the middle: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays. Going
    // further would swap them back.
    for (int y = 0; y < height_ / 2; ++y)
    {
        auto top = pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row);
        auto bottom =
            pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

void RgbaImage::MakeOpaque()
{
    for (size_t i = 3; i < pixels_.size(); i += 4)
    {
        pixels_[i] = 255;
    }
}

bool RgbaImage::WritePng(const std::filesystem::path& file, std::string& error) const
{
    if (Empty())
    {
        error = file.string() + ": nothing to write, the image is empty";
        return false;
    }
    if (file.has_parent_path())
    {
        std::error_code ec;
        // The error code keeps this from throwing; a folder that could not be made shows up as a
        // failed write below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const int ok = stbi_write_png(file.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4);
    if (!ok)
    {
        error = file.string() + ": cannot write the PNG file";
        return false;
    }
    return true;
}

} // namespace engine
