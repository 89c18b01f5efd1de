/*
 * Turns runs of coloured UTF-8 text into glyph quads placed relative to a box, with y growing
 * downwards. The runs are first flattened into one character list, and lines are index ranges into
 * it, so a word may span runs. Lines are broken greedily, then lone last words are mended, and
 * only then are sizes measured and glyphs placed, because alignment needs the final widths.
 * Shrinking to fit runs this layout a second time at a smaller size.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine
{

// Reads the lead byte for the sequence length, then shifts in six bits per following byte: E2 82
// AC starts as 2, becomes 0x82, then 0x20AC. Malformed input never stops the decoding; it yields
// U+FFFD instead.
std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80)
        {
            code = c;
        }
        else if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            code = c & 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            code = c & 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            code = c & 0x07;
        }
        else
        {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The last byte needed is at i + extra, so a sequence cut off by the end of the text fails
        // before anything past it is read.
        bool ok = i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok)
        {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so a valid character right after a broken sequence
            // still decodes. A lone E2 82 therefore gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace
{

struct Char
{
    char32_t code;
    glm::vec4 colour;
};

struct Line
{
    size_t begin = 0; // into the character list
    size_t end = 0;
    float width = 0.0f; // pixels
    bool wrapped = false; // begins where wrapping broke the line above, not at a '\n' or the start
};

} // namespace

namespace
{
TextBlock LayoutAtSize(const FontAtlas& font, const std::vector<LayoutRun>& runs, const TextStyle& style,
                       glm::vec2 boxSize);
} // namespace

TextBlock LayoutText(const FontAtlas& font, const std::vector<LayoutRun>& runs, const TextStyle& style,
                     glm::vec2 boxSize)
{
    if (!style.shrinkToFit || boxSize.x <= 0.0f || boxSize.y <= 0.0f)
    {
        return LayoutAtSize(font, runs, style, boxSize);
    }
    // Shrinking replaces wrapping: only '\n' breaks lines here, and text that already fits keeps
    // its size.
    TextStyle oneLine = style;
    oneLine.wrap = false;
    TextBlock block = LayoutAtSize(font, runs, oneLine, boxSize);
    if (block.size.x <= boxSize.x && block.size.y <= boxSize.y)
    {
        return block;
    }
    // Widths and heights both scale linearly with the size, so the tighter ratio fits both. A 200
    // x 30 block in a 100 x 20 box has ratios 0.5 and 0.67, and size 40 becomes 19.98.
    TextStyle smaller = oneLine;
    // A hair under the exact ratio, so rounding in the second layout cannot spill past the box.
    smaller.size = style.size * std::min(boxSize.x / block.size.x, boxSize.y / block.size.y) * 0.999f;
    return LayoutAtSize(font, runs, smaller, boxSize);
}

namespace
{
TextBlock LayoutAtSize(const FontAtlas& font, const std::vector<LayoutRun>& runs, const TextStyle& style,
                       glm::vec2 boxSize)
{
    std::vector<Char> chars;
    for (const LayoutRun& run : runs)
    {
        for (char32_t code : DecodeUtf8(run.text))
        {
            if (code != U'\r')
            {
                chars.push_back({code, run.colour});
            }
        }
    }
    const float size = style.size;
    // The advance includes kerning with the next character, even across runs, but not across a
    // '\n'. Measuring and placing both use it, so widths match where the glyphs land.
    auto advanceOf = [&](size_t i)
    {
        const GlyphInfo& g = font.Find(chars[i].code);
        float a = g.advance * size;
        if (i + 1 < chars.size() && chars[i + 1].code != U'\n')
        {
            a += font.Kerning(g, font.Find(chars[i + 1].code)) * size;
        }
        return a;
    };

    // Break into lines: at '\n' always, at the last space before the box edge when wrapping.
    std::vector<Line> lines;
    Line line;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i].code == U'\n')
        {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0.0f};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float advance = advanceOf(i);
        // A space never triggers a wrap, so it may hang past the edge. A word with no space before
        // it on its line is not split and overflows. With 10-pixel characters and a 50-pixel box,
        // "aa bb cc" breaks at the first c, leaving "aa bb" at width 50.
        if (style.wrap && boxSize.x > 0 && line.width + advance > boxSize.x && chars[i].code != U' ' &&
            lastSpace != SIZE_MAX)
        {
            // Wrap at the last space: it is dropped, the word moves down.
            Line done{line.begin, lastSpace, widthAtSpace, line.wrapped};
            lines.push_back(done);
            line.begin = lastSpace + 1;
            line.wrapped = true;
            line.width = 0.0f;
            // Measures the part of the word already passed; character i itself is added below.
            for (size_t k = line.begin; k < i; ++k)
            {
                line.width += advanceOf(k);
            }
            lastSpace = SIZE_MAX;
        }
        if (chars[i].code == U' ')
        {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += advance;
    }
    // The last line is pushed even when empty, so empty text still gives one line and a closing
    // '\n' adds an empty one.
    line.end = chars.size();
    lines.push_back(line);

    // A paragraph whose wrapping leaves its last word alone on a line ("strikes on its / own") takes
    // the word before it down too, when the line above keeps a word and the pair fits the box.
    auto widthOf = [&](size_t begin, size_t end)
    {
        float w = 0.0f;
        for (size_t k = begin; k < end; ++k)
        {
            w += advanceOf(k);
        }
        return w;
    };
    auto lastSpaceIn = [&](size_t begin, size_t end)
    {
        for (size_t k = end; k > begin; --k)
        {
            if (chars[k - 1].code == U' ')
            {
                return k - 1;
            }
        }
        return SIZE_MAX;
    };
    for (size_t n = 1; n < lines.size(); ++n)
    {
        Line& last = lines[n];
        const bool endsParagraph = n + 1 == lines.size() || !lines[n + 1].wrapped;
        // Only a wrapped line that ends its paragraph and holds no space counts as a lone word;
        // without wrapping nothing here applies.
        if (!last.wrapped || !endsParagraph || lastSpaceIn(last.begin, last.end) != SIZE_MAX ||
            last.begin == last.end)
        {
            continue;
        }
        Line& above = lines[n - 1];
        const size_t space = lastSpaceIn(above.begin, above.end);
        // A space at the very start of the line above would leave that line empty, so it is no
        // place to split.
        if (space == SIZE_MAX || space == above.begin)
        {
            continue;
        }
        const float width = widthOf(space + 1, last.end);
        if (width > boxSize.x)
        {
            continue;
        }
        // In the 50-pixel example, "bb cc" just fits, so "aa bb" / "cc" becomes "aa" / "bb cc".
        // The space between "aa" and "bb" now belongs to neither line.
        last.begin = space + 1;
        last.width = width;
        above.end = space;
        above.width = widthOf(above.begin, space);
    }

    TextBlock block;
    const float lineHeight = font.LineHeight() * size * style.lineSpacing;
    block.lines = static_cast<int>(lines.size());
    for (const Line& l : lines)
    {
        block.size.x = std::max(block.size.x, l.width);
        // The end-of-text test comes first, since l.end is then no valid index. A line broken by
        // wrapping ends at a space and so is no paragraph end.
        block.paragraphEnds.push_back(l.end == chars.size() || chars[l.end].code == U'\n');
        std::u32string& text = block.lineText.emplace_back();
        for (size_t i = l.begin; i < l.end; ++i)
        {
            text.push_back(chars[i].code);
        }
    }
    block.size.y = lineHeight * static_cast<float>(lines.size());
    // An alignment of 0 puts the slack after the text, 0.5 splits it and 1 puts it before. Text
    // larger than the box makes the slack negative: a 120-pixel line centred in 100 starts at -10.
    const float top = (boxSize.y - block.size.y) * style.align.y;
    for (size_t n = 0; n < lines.size(); ++n)
    {
        const Line& l = lines[n];
        float penX = (boxSize.x - l.width) * style.align.x;
        // The baseline sits the ascent below the line's top, the line gap split above and below.
        const float baseline = top + lineHeight * static_cast<float>(n) +
                               (lineHeight - (font.Ascent() + font.Descent()) * size) / 2 +
                               font.Ascent() * size;
        for (size_t i = l.begin; i < l.end; ++i)
        {
            const GlyphInfo& g = font.Find(chars[i].code);
            if (g.visible)
            {
                PlacedGlyph p;
                p.min = glm::vec2(penX, baseline) + g.offset * size;
                p.max = p.min + g.size * size;
                p.uvMin = g.uvMin;
                p.uvMax = g.uvMax;
                p.colour = chars[i].colour;
                block.glyphs.push_back(p);
            }
            // The pen moves for invisible glyphs too, which is what leaves the gap for a space.
            penX += advanceOf(i);
        }
    }
    return block;
}
} // namespace

} // namespace engine
