/*
 * Saves a baked atlas as one flat binary file and loads it back when the font bytes and bake
 * recipe still match. FileFor derives the path from both, Write builds the whole file in memory
 * through Writer before touching the disk, and Read walks the same fields in the same order
 * through Reader. The two must change together, along with kVersion, because the file carries no
 * field names or offsets. Failures are silent: Read answers false and Write simply returns.
 */
#include "engine/render/FontAtlasCache.h"

#include "engine/core/StateHash.h"
#include "engine/render/FontAtlas.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine
{

namespace
{

// Values are stored in the machine's own byte order, so a file from a machine of the other order
// already fails on this number.
constexpr uint32_t kMagic = 0x41464253; // "SBFA"
constexpr uint32_t kVersion = 1;
// Read checks these two limits before it trusts the header's counts, so a damaged file cannot ask
// for a huge glyph loop or pixel buffer.
constexpr uint32_t kMostGlyphs = 65536;
constexpr int kLargestSide = 16384;

// Hashes eight bytes at a time, then the rest padded with zeros: 20 bytes make two words and a
// 4-byte tail. Adding the size tells apart fonts that differ just in trailing zero bytes, which
// the padding would hide.
uint64_t FontDigest(const std::vector<unsigned char>& data)
{
    StateHash hash;
    size_t at = 0;
    for (; at + 8 <= data.size(); at += 8)
    {
        uint64_t word = 0;
        std::memcpy(&word, data.data() + at, 8);
        hash.Add(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, data.data() + at, data.size() - at);
    hash.Add(tail);
    hash.Add(static_cast<uint64_t>(data.size()));
    return hash.Value();
}

// A variable set to an empty string counts as unset and falls through to the next choice. An empty
// path means no cache, and FileFor passes it on to Read and Write.
std::filesystem::path Folder()
{
    if (const char* own = std::getenv("STARBADGE_CACHE_DIR"); own && *own)
    {
        return own;
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    {
        return std::filesystem::path(xdg) / "starbadge";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return std::filesystem::path(home) / ".cache" / "starbadge";
    }
    return {};
}

class Writer
{
  public:
    // Copies the value's raw bytes, so T must be trivially copyable and of a fixed size. Callers
    // cast to int32_t, uint32_t or uint8_t where the atlas's own type is looser.
    template <class T> void Put(const T& value)
    {
        const auto* bytes = reinterpret_cast<const char*>(&value);
        out_.append(bytes, sizeof(T));
    }
    void PutBytes(const std::vector<unsigned char>& bytes)
    {
        out_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const std::string& Text() const { return out_; }

  private:
    std::string out_;
};

// Keeps a reference to the text, which must outlive it. at_ stays at or below the size, so the
// subtractions in the checks cannot wrap around, and a failed take leaves the position where it
// was.
class Reader
{
  public:
    explicit Reader(const std::string& in) : in_(in) {}
    template <class T> bool Take(T& value)
    {
        if (in_.size() - at_ < sizeof(T))
        {
            return false;
        }
        std::memcpy(&value, in_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool TakeBytes(std::vector<unsigned char>& bytes, size_t count)
    {
        if (in_.size() - at_ < count)
        {
            return false;
        }
        bytes.assign(in_.begin() + static_cast<std::ptrdiff_t>(at_),
                     in_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == in_.size(); }

  private:
    const std::string& in_;
    size_t at_ = 0;
};

} // namespace

std::filesystem::path FontAtlasCache::FileFor(const std::vector<unsigned char>& fontData, uint64_t recipe)
{
    const std::filesystem::path folder = Folder();
    if (folder.empty())
    {
        return {};
    }
    StateHash name;
    name.Add(FontDigest(fontData));
    name.Add(recipe);
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(name.Value()));
    return folder / ("font-" + std::string(hex) + ".atlas");
}

bool FontAtlasCache::Read(const std::filesystem::path& file, const std::vector<unsigned char>& fontData,
                          uint64_t recipe, FontAtlas& atlas)
{
    if (file.empty())
    {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader read(text);
    uint32_t magic = 0;
    uint32_t version = 0;
    uint64_t digest = 0;
    uint64_t size = 0;
    uint64_t madeBy = 0;
    // The file name is just a hash, so the font's digest, size and recipe are compared again here.
    // The cheap magic and version tests come before FontDigest, which has to go through the whole
    // font.
    if (!read.Take(magic) || !read.Take(version) || !read.Take(digest) || !read.Take(size) ||
        !read.Take(madeBy) || magic != kMagic || version != kVersion || digest != FontDigest(fontData) ||
        size != fontData.size() || madeBy != recipe)
    {
        return false;
    }
    float scale = 0.0f;
    float bakeSize = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    float spread = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t count = 0;
    if (!read.Take(scale) || !read.Take(bakeSize) || !read.Take(ascent) || !read.Take(descent) ||
        !read.Take(lineGap) || !read.Take(spread) || !read.Take(width) || !read.Take(height) ||
        !read.Take(count) || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        count > kMostGlyphs)
    {
        return false;
    }
    // Glyphs and pixels gather in locals, and the atlas is assigned after the last check, so a
    // false return leaves the atlas as it was for Bake to fill.
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t code = 0;
        GlyphInfo g;
        int32_t index = 0;
        uint8_t visible = 0;
        // Taken field by field, so GlyphInfo's padding stays out of the file. One glyph takes 45
        // bytes: the code 4, four vec2 32, advance 4, index 4 and the visible flag 1.
        if (!read.Take(code) || !read.Take(g.uvMin) || !read.Take(g.uvMax) || !read.Take(g.offset) ||
            !read.Take(g.size) || !read.Take(g.advance) || !read.Take(index) || !read.Take(visible))
        {
            return false;
        }
        g.glyphIndex = index;
        g.visible = visible != 0;
        glyphs[static_cast<char32_t>(code)] = g;
    }
    std::vector<unsigned char> pixels;
    // The pixels must be exactly what is left: a 1024 x 512 atlas needs 524288 bytes, and one more
    // or fewer rejects the file.
    if (!read.TakeBytes(pixels, static_cast<size_t>(width) * static_cast<size_t>(height)) || !read.AtEnd())
    {
        return false;
    }
    // The font bytes, stb_truetype state and fallback glyph are not in the file; Bake sets the
    // first two before calling and the last afterwards.
    atlas.scale_ = scale;
    atlas.bakeSize_ = bakeSize;
    atlas.ascent_ = ascent;
    atlas.descent_ = descent;
    atlas.lineGap_ = lineGap;
    atlas.spread_ = spread;
    atlas.atlasWidth_ = width;
    atlas.atlasHeight_ = height;
    atlas.glyphs_ = std::move(glyphs);
    atlas.pixels_ = std::move(pixels);
    return true;
}

void FontAtlasCache::Write(const std::filesystem::path& file, const std::vector<unsigned char>& fontData,
                           uint64_t recipe, const FontAtlas& atlas)
{
    if (file.empty())
    {
        return;
    }
    Writer write;
    write.Put(kMagic);
    write.Put(kVersion);
    write.Put(FontDigest(fontData));
    write.Put(static_cast<uint64_t>(fontData.size()));
    write.Put(recipe);
    write.Put(atlas.scale_);
    write.Put(atlas.bakeSize_);
    write.Put(atlas.ascent_);
    write.Put(atlas.descent_);
    write.Put(atlas.lineGap_);
    write.Put(atlas.spread_);
    write.Put(static_cast<int32_t>(atlas.atlasWidth_));
    write.Put(static_cast<int32_t>(atlas.atlasHeight_));
    write.Put(static_cast<uint32_t>(atlas.glyphs_.size()));
    for (const auto& [code, g] : atlas.glyphs_)
    {
        write.Put(static_cast<uint32_t>(code));
        write.Put(g.uvMin);
        write.Put(g.uvMax);
        write.Put(g.offset);
        write.Put(g.size);
        write.Put(g.advance);
        write.Put(static_cast<int32_t>(g.glyphIndex));
        write.Put(static_cast<uint8_t>(g.visible ? 1 : 0));
    }
    write.PutBytes(atlas.pixels_);

    // The error is not looked at here: if the folder could not be made, opening the temporary
    // fails and the function gives up there.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // One temporary per process, renamed over the file in one step.
    const std::filesystem::path temporary = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename. The temporary
        // sits beside its target because a rename cannot cross file systems.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(write.Text().data(), static_cast<std::streamsize>(write.Text().size()));
        if (!out)
        {
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec)
    {
        std::filesystem::remove(temporary, ec);
    }
}

} // namespace engine
