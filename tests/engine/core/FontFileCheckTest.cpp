/*
 * Hands whole fonts to FontFileCheck::Fault as bytes and checks the message it returns: empty for
 * a sound font, otherwise text that names the place. Sound fonts come from the system's TrueType
 * folder and from seed files in the source tree. Each corruption case loads a seed, damages that
 * copy in memory and looks for a fragment in the message. The helpers walk the table directory, so
 * a case finds its bytes by table tag and glyph number and does not depend on fixed file offsets.
 */
#include "engine/core/FontFileCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine
{
namespace
{

using Font = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector and no error, so a wrong path shows up in
// what the caller does with the bytes.
Font ReadFont(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Font(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Font Seed(const char* name)
{
    return ReadFont(std::filesystem::path(STARBADGE_SOURCE_DIR) / "fuzz" / "seeds" / "font" / name);
}

std::uint32_t Get32(const Font& f, std::size_t at)
{
    // TrueType numbers are big-endian. Each byte is widened before the shift, because a plain byte
    // promotes to int and 0x80 << 24 does not fit there.
    return std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 | f[at + 3];
}

std::uint16_t Get16(const Font& f, std::size_t at)
{
    return static_cast<std::uint16_t>(f[at] << 8 | f[at + 1]);
}

// Overwrites two bytes in place, high byte first, so the offsets in the table directory still hold
// afterwards.
void Put16(Font& f, std::size_t at, std::uint16_t value)
{
    f[at] = static_cast<unsigned char>(value >> 8);
    f[at + 1] = static_cast<unsigned char>(value);
}

// Where a table starts in the file.
std::size_t TableAt(const Font& f, const char* tag)
{
    for (std::size_t i = 0; i < Get16(f, 4); ++i)
    {
        // The header takes 12 bytes and each record 16, with the table's offset at byte 8 of the
        // record: record 2 starts at 44 and its offset is at 52.
        const std::size_t record = 12 + 16 * i;
        if (std::string(f.begin() + static_cast<std::ptrdiff_t>(record),
                        f.begin() + static_cast<std::ptrdiff_t>(record) + 4) == tag)
        {
            return Get32(f, record + 8);
        }
    }
    // This marks the test failed but does not stop it; the caller carries on with offset 0.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Where a glyph starts in the file.
std::size_t GlyphAt(const Font& f, int glyph)
{
    const bool longOffsets = Get16(f, TableAt(f, "head") + 50) == 1;
    const std::size_t loca = TableAt(f, "loca");
    // Short entries store half the offset, so a stored 100 means byte 200 of glyf.
    const std::size_t offset = longOffsets ? Get32(f, loca + 4 * static_cast<std::size_t>(glyph))
                                           : 2u * Get16(f, loca + 2 * static_cast<std::size_t>(glyph));
    return TableAt(f, "glyf") + offset;
}

TEST(FontFileCheck, AcceptsTheFontsOnThisMachine)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/fonts/truetype"))
    {
        if (entry.path().extension() == ".ttf")
        {
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(FontFileCheck::Fault(ReadFont(entry.path())), "");
            ++checked;
        }
    }
    // Without the count, a folder holding no .ttf file would let the loop pass without checking
    // anything.
    EXPECT_GT(checked, 0) << "the shipped font's folder is missing";
    for (const char* seed : {"gpos-kerning.ttf", "kern-table.ttf", "composite-glyphs.ttf"})
    {
        EXPECT_EQ(FontFileCheck::Fault(Seed(seed)), "") << seed;
    }
}

struct Corruption
{
    // Also becomes the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* what;
    const char* seed;
    std::function<void(Font&)> apply;
    const char* fault; // a part of the message
};

class FontFileCheckCorruption : public ::testing::TestWithParam<Corruption>
{
};

TEST_P(FontFileCheckCorruption, IsRefusedNamingThePlace)
{
    Font font = Seed(GetParam().seed);
    GetParam().apply(font);
    const std::string fault = FontFileCheck::Fault(font);
    EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

// The glyph cases count from the glyph's first byte: 6 is xMax, where 0x8000 reads as -32768; 10
// is the first contour's end point; in a composite, 12 is the first component's glyph index, set
// here to the glyph itself.
INSTANTIATE_TEST_SUITE_P(
    Faults, FontFileCheckCorruption,
    ::testing::Values(
        Corruption{"Empty", "gpos-kerning.ttf", [](Font& f) { f.clear(); }, "the file is empty"},
        Corruption{"CutShort", "gpos-kerning.ttf", [](Font& f) { f.resize(f.size() / 2); },
                   "ends past the end of the file"},
        Corruption{"DirectoryPastTheEnd", "gpos-kerning.ttf", [](Font& f) { Put16(f, 4, 0xFFFF); },
                   "the table directory"},
        Corruption{"CffOutlines", "gpos-kerning.ttf",
                   [](Font& f) { f[0] = 'O', f[1] = 'T', f[2] = 'T', f[3] = 'O'; }, "CFF outlines"},
        Corruption{"NoUnitsPerEm", "gpos-kerning.ttf", [](Font& f) { Put16(f, TableAt(f, "head") + 18, 0); },
                   "head: unitsPerEm is 0"},
        Corruption{"NoLongMetrics", "gpos-kerning.ttf", [](Font& f) { Put16(f, TableAt(f, "hhea") + 34, 0); },
                   "hhea: numberOfHMetrics is 0"},
        Corruption{"MoreGlyphsThanMetrics", "gpos-kerning.ttf",
                   [](Font& f) { Put16(f, TableAt(f, "maxp") + 4, 4000); }, "hmtx:"},
        Corruption{"GlyphPastGlyf", "gpos-kerning.ttf",
                   [](Font& f)
                   {
                       const std::size_t loca = TableAt(f, "loca");
                       // Entry 2 is both the start of glyph 2 and the end of glyph 1, which is why
                       // the fault names glyph 1.
                       Put16(f, loca + 4, 0xFFFF); // short offsets: glyph 1 ends at 128 KB
                   },
                   "loca: glyph 1"},
        Corruption{"SearchFieldsOff", "gpos-kerning.ttf",
                   [](Font& f)
                   {
                       const std::size_t cmap = TableAt(f, "cmap");
                       // Encoding records are 8 bytes each after a 4-byte header; with two of them
                       // the last starts at cmap + 12.
                       const std::size_t last = cmap + 4 + 8 * (Get16(f, cmap + 2) - 1u);
                       // The subtable's offset counts from the start of cmap, not of the file.
                       // Byte 12 is this field in a format 4 subtable, so the seed's last subtable
                       // has to be of that format.
                       Put16(f, cmap + Get32(f, last + 4) + 12, 0x4000); // rangeShift
                   },
                   "the search fields"},
        Corruption{"GlyphIndexPastTheFont", "gpos-kerning.ttf",
                   [](Font& f) { Put16(f, TableAt(f, "maxp") + 4, 3); }, "maps to glyph"},
        Corruption{"BoxInsideOut", "gpos-kerning.ttf",
                   [](Font& f) { Put16(f, GlyphAt(f, 4) + 6, 0x8000); }, "glyf: glyph 4: the box is inside out"},
        Corruption{"ContoursOutOfOrder", "gpos-kerning.ttf",
                   [](Font& f) { Put16(f, GlyphAt(f, 4) + 10, 0xFFF0); }, // the first of A's two contours
                   "glyf: glyph 4: contour 1 ends before"},
        Corruption{"CompositeContainsItself", "composite-glyphs.ttf",
                   [](Font& f) { Put16(f, GlyphAt(f, 7) + 12, 7); }, "glyph 7 contains itself"},
        Corruption{"GposLookupPastTheTable", "gpos-kerning.ttf",
                   [](Font& f)
                   {
                       const std::size_t gpos = TableAt(f, "GPOS");
                       const std::size_t list = gpos + Get16(f, gpos + 8);
                       // The first lookup's offset counts from the list, so this one points 65520
                       // bytes beyond it.
                       Put16(f, list + 2, 0xFFF0);
                   },
                   "GPOS"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.what); });

} // namespace
} // namespace engine
