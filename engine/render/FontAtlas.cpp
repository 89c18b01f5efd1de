/*
 * Turns a TrueType file into one texture of signed-distance glyph boxes plus per-em metrics, and
 * gives callers that ask for the same path the same atlas. Shared looks in its map and otherwise
 * runs Bake, which loads and checks the font, sets up stb_truetype, then either takes the glyphs
 * from the disk cache or renders, packs and stores them. Find and Kerning work on what Bake left
 * behind: the glyph table, the fallback glyph and the stb_truetype state that points into the kept
 * font bytes.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/FontFileCheck.h"
#include "engine/core/StateHash.h"
#include "engine/render/FontAtlasCache.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace engine
{
namespace
{

constexpr float kBakeSize = 40.0f; // pixels per em in the atlas
constexpr int kPadding = 6;        // SDF pixels around each glyph
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

// What the game's texts use: ASCII, Latin-1 (accents, ×, ·), and a few symbols
// that read well in a UI (stars, hearts, arrows, bullets, the ellipsis).
std::vector<char32_t> Repertoire()
{
    // The two ranges and 22 symbols make 213 codes: 95 from 32 to 126 and 96 from 160 to 255, with
    // the control codes 127 to 159 left out. Recipe hashes them in this order, so even reordering
    // the list makes older cache files miss.
    std::vector<char32_t> codes;
    for (char32_t c = 32; c < 127; ++c)
    {
        codes.push_back(c);
    }
    for (char32_t c = 160; c < 256; ++c)
    {
        codes.push_back(c);
    }
    for (char32_t c : {U'\u2022', U'\u2026', U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D',
                       U'\u20AC', U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2605', U'\u2606', U'\u2665',
                       U'\u2713', U'\u2715', U'\u221E', U'\u25B2', U'\u25BC', U'\u25CF'})
    {
        codes.push_back(c);
    }
    return codes;
}

// How the atlas is baked, as one word: a cached atlas baked another way is not used.
uint64_t Recipe()
{
    StateHash hash;
    hash.Add(kBakeSize);
    hash.Add(static_cast<int32_t>(kPadding));
    hash.Add(static_cast<int32_t>(kOnEdge));
    hash.Add(static_cast<int32_t>(kAtlasWidth));
    for (char32_t code : Repertoire())
    {
        hash.Add(static_cast<uint64_t>(code));
    }
    return hash.Value();
}

} // namespace

// The lock is held through the bake, so a second thread wanting the same font waits and then finds
// it in the map instead of baking again. A failure is not stored: the next call tries the file
// anew.
std::shared_ptr<const FontAtlas> FontAtlas::Shared(const std::filesystem::path& file, std::string& error)
{
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const FontAtlas>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(file);
    if (it != cache.end())
    {
        return it->second;
    }
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    if (!atlas->Bake(file, error))
    {
        return nullptr;
    }
    cache[file] = atlas;
    return atlas;
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Bake(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = file.string() + ": cannot open the font file";
        return false;
    }
    // stbtt_fontinfo keeps a pointer into these bytes and Kerning reads through it later, so
    // fontData_ must stay unchanged for the atlas's whole life.
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype trusts every offset in the file, so nothing reaches it unchecked.
    const std::string fault = FontFileCheck::Fault(fontData_);
    auto info = std::make_shared<stbtt_fontinfo>();
    if (!fault.empty() ||
        !stbtt_InitFont(info.get(), fontData_.data(), stbtt_GetFontOffsetForIndex(fontData_.data(), 0)))
    {
        error = file.string() + ": not a TrueType font" + (fault.empty() ? "" : " (" + fault + ")");
        return false;
    }
    fontInfo_ = info;
    bakeSize_ = kBakeSize;
    scale_ = stbtt_ScaleForMappingEmToPixels(info.get(), kBakeSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &lineGap);
    // Font units to em: with 2048 units per em, scale_ is 40 / 2048, so an ascent of 1536 becomes
    // 30 pixels and then 0.75 em. The font gives depth below the baseline as a negative descent,
    // hence the sign flip on the next line.
    ascent_ = static_cast<float>(ascent) * scale_ / kBakeSize;
    descent_ = static_cast<float>(-descent) * scale_ / kBakeSize;
    lineGap_ = static_cast<float>(lineGap) * scale_ / kBakeSize;
    spread_ = static_cast<float>(kPadding) / kBakeSize;
    // A start-up reads the fields from the last run's bake of the same font.
    const std::filesystem::path cached = FontAtlasCache::FileFor(fontData_, Recipe());
    if (FontAtlasCache::Read(cached, fontData_, Recipe(), *this))
    {
        KeepFallback();
        return true;
    }

    struct Baked
    {
        char32_t code;
        GlyphInfo info;
        std::vector<unsigned char> sdf;
        int width = 0;
        int height = 0;
    };
    std::vector<Baked> baked;
    // The field falls by 128 / 6, about 21.3, per pixel, so it reaches 0 just as the padding ends,
    // 6 pixels outside the outline.
    const float distScale = static_cast<float>(kOnEdge) / static_cast<float>(kPadding);
    for (char32_t code : Repertoire())
    {
        const int glyph = stbtt_FindGlyphIndex(info.get(), static_cast<int>(code));
        // Index 0 stands for a missing glyph. The space is kept even then, for its advance.
        if (glyph == 0 && code != U' ')
        {
            continue; // the font has no such glyph
        }
        Baked b;
        b.code = code;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(info.get(), glyph, &advance, &bearing);
        b.info.advance = static_cast<float>(advance) * scale_ / kBakeSize;
        b.info.glyphIndex = glyph;
        int xoff = 0;
        int yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(info.get(), scale_, glyph, kPadding, kOnEdge, distScale,
                                               &b.width, &b.height, &xoff, &yoff);
        // Null for a glyph without an outline, such as the space: it stays invisible with an empty
        // sdf, which the packing and copying below skip.
        if (sdf)
        {
            b.sdf.assign(sdf, sdf + static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
            stbtt_FreeSDF(sdf, nullptr);
            b.info.visible = true;
            b.info.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(yoff)) / kBakeSize;
            b.info.size = glm::vec2(static_cast<float>(b.width), static_cast<float>(b.height)) / kBakeSize;
        }
        baked.push_back(std::move(b));
    }

    // Shelf packing, tallest first, one pixel of air between boxes.
    std::vector<size_t> order(baked.size());
    // Sorting indices rather than baked itself keeps place[i] matched to baked[i].
    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return baked[a].height > baked[b].height; });
    std::vector<glm::ivec2> place(baked.size(), glm::ivec2(0));
    int x = 1;
    int y = 1;
    int shelf = 0;
    for (size_t i : order)
    {
        const Baked& b = baked[i];
        if (b.sdf.empty())
        {
            continue;
        }
        // The extra 1 leaves a blank column at the right edge: at x = 1000 a box 23 wide still
        // fits (1024), while one 24 wide starts a new shelf.
        if (x + b.width + 1 > kAtlasWidth)
        {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        place[i] = {x, y};
        x += b.width + 1;
        shelf = std::max(shelf, b.height);
    }
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = 1;
    // Doubling gives a power of two: 300 rows needed make a height of 512.
    while (atlasHeight_ < y + shelf + 1)
    {
        atlasHeight_ *= 2;
    }
    pixels_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    for (size_t i = 0; i < baked.size(); ++i)
    {
        Baked& b = baked[i];
        if (!b.sdf.empty())
        {
            for (int row = 0; row < b.height; ++row)
            {
                std::copy_n(b.sdf.begin() + static_cast<std::ptrdiff_t>(row * b.width), b.width,
                            pixels_.begin() +
                                static_cast<std::ptrdiff_t>((place[i].y + row) * atlasWidth_ + place[i].x));
            }
            const glm::vec2 atlasSize(static_cast<float>(atlasWidth_), static_cast<float>(atlasHeight_));
            b.info.uvMin = glm::vec2(place[i]) / atlasSize;
            b.info.uvMax = glm::vec2(place[i] + glm::ivec2(b.width, b.height)) / atlasSize;
        }
        glyphs_[b.code] = b.info;
    }
    KeepFallback();
    FontAtlasCache::Write(cached, fontData_, Recipe(), *this);
    return true;
}

// Runs after a cache read as well as after a fresh bake, since the cache file holds no separate
// fallback. In a font without '?' the fallback stays invisible with zero advance.
void FontAtlas::KeepFallback()
{
    auto question = glyphs_.find(U'?');
    if (question != glyphs_.end())
    {
        fallback_ = question->second;
    }
}

const GlyphInfo& FontAtlas::Find(char32_t codepoint) const
{
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? fallback_ : it->second;
}

// Both glyphs must come from this atlas, as their indices are looked up in its font. The result is
// in em, negative when the pair moves closer: -256 units at 2048 per em is -5 bake pixels, or
// -0.125.
float FontAtlas::Kerning(const GlyphInfo& left, const GlyphInfo& right) const
{
    const auto* info = static_cast<const stbtt_fontinfo*>(fontInfo_.get());
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info, left.glyphIndex, right.glyphIndex)) * scale_ /
           bakeSize_;
}

} // namespace engine
