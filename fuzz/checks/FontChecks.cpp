// The font check runs stb_truetype itself, compiled here with the sanitizers (the game links the
// system's copy, which they cannot see into), over every font the file check lets through: any read
// past a table that the check missed is then a sanitizer report.
#include "FuzzChecks.h"

#include "engine/core/FontFileCheck.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace fuzz
{
namespace
{

// The atlas's bake size and margin, and the code points it bakes (engine/render/FontAtlas.cpp).
constexpr float kBakeSize = 40.0f;
constexpr int kPadding = 6;
// Kerning is asked for every pair of these many of the font's glyphs.
constexpr std::size_t kKerningGlyphs = 24;

std::vector<int> Repertoire()
{
    std::vector<int> codes;
    for (int c = 32; c < 127; ++c)
    {
        codes.push_back(c);
    }
    for (int c = 160; c < 256; ++c)
    {
        codes.push_back(c);
    }
    for (int c : {0x2022, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x20AC, 0x2190, 0x2191,
                  0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x2713, 0x2715, 0x221E, 0x25B2, 0x25BC, 0x25CF})
    {
        codes.push_back(c);
    }
    return codes;
}

} // namespace

std::string CheckFontFile(std::string_view input)
{
    std::vector<unsigned char> data(input.begin(), input.end());
    const std::string fault = engine::FontFileCheck::Fault(data);
    if (!fault.empty())
    {
        return ""; // refused: stb_truetype never sees it
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    {
        return "the file check passed a font stb_truetype cannot open";
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    // The atlas bakes a glyph once per code point; one bake per glyph finds the same faults.
    const int largest = engine::FontFileCheck::kMaxGlyphEms * static_cast<int>(kBakeSize) + 2 * kPadding + 2;
    std::vector<int> glyphs;
    for (int code : Repertoire())
    {
        const int glyph = stbtt_FindGlyphIndex(&info, code);
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        if (std::find(glyphs.begin(), glyphs.end(), glyph) != glyphs.end())
        {
            continue;
        }
        glyphs.push_back(glyph);
        int width = 0;
        int height = 0;
        int xoff = 0;
        int yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, glyph, kPadding, 128, 128.0f / kPadding, &width,
                                               &height, &xoff, &yoff);
        if (sdf)
        {
            stbtt_FreeSDF(sdf, nullptr);
            if (width <= 0 || height <= 0 || width > largest || height > largest)
            {
                return fmt::format("glyph {} of character {:#x} bakes {} by {} pixels", glyph, code, width, height);
            }
        }
    }
    const std::size_t kerned = std::min(glyphs.size(), kKerningGlyphs);
    for (std::size_t i = 0; i < kerned; ++i)
    {
        for (std::size_t j = 0; j < kerned; ++j)
        {
            (void)stbtt_GetGlyphKernAdvance(&info, glyphs[i], glyphs[j]);
        }
    }
    return "";
}

} // namespace fuzz
