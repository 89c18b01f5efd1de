#pragma once
// stb_truetype reads a font's tables wherever the file's offsets point, with no range checks: a
// truncated or corrupt font crashes it. So before the atlas hands a font to stb_truetype, this walks
// every table and every glyph the baker makes it read (the table directory, head, maxp, hhea, hmtx,
// the Unicode character map it picks, loca, glyf, and kern or GPOS for kerning) the way stb_truetype
// will, and refuses the font unless each read lands inside the table it belongs to. It also refuses
// what stb_truetype handles by asserting (character map formats it lacks, point-matched composite
// glyphs) and what would make one glyph cost more than a font ever needs (boxes many ems wide,
// thousands of points, composites nested deep or in a cycle), so a bad font cannot hang the game
// either. It needs nothing but the bytes, so the fuzz target runs it without a window.
#include <span>
#include <string>

namespace engine
{

class FontFileCheck
{
  public:
    // Empty when `bytes` is a whole TrueType font that stb_truetype can read safely; otherwise the
    // first fault, naming the table and the place in it ("loca: glyph 12 ends past the end of glyf").
    static std::string Fault(std::span<const unsigned char> bytes);

    // Limits no real font comes near (DejaVu's widest glyph is 4.3 ems, its busiest has 852 points
    // and costs 1,200 of the work below); a glyph inside them bakes in a few milliseconds.
    static constexpr int kMaxGlyphEms = 6;         // a glyph box's width or height
    static constexpr int kMaxGlyphPoints = 4096;   // outline points of a glyph, composites expanded
    // The distance field visits every pixel of the box for every vertex: the box's area in square
    // ems (with the field's margin) times the glyph's vertices.
    static constexpr int kMaxGlyphWork = 8192;
    static constexpr int kMaxComponentDepth = 8;   // composite glyphs inside composite glyphs
    static constexpr int kMinUnitsPerEm = 16;      // the range the TrueType format allows
    static constexpr int kMaxUnitsPerEm = 16384;
};

} // namespace engine
