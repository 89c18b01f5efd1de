/*
 * Walks the tables of a TrueType font with bounds-checked reads and returns the first fault as
 * text, or an empty string when it finds none. Fault runs a FontWalk, which locates the tables
 * first, then reads the sizes that the later steps depend on, then follows glyphs, character map
 * and kerning. A bad value or a read past the end of a table throws Refused, which unwinds the
 * whole walk and carries the reason back to Fault.
 */
#include "engine/core/FontFileCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine
{
namespace
{

// Thrown to abandon the walk. It does not derive from std::exception, so a handler for that type
// would miss it; Fault catches it by its own type.
struct Refused
{
    std::string why;
};

// A stretch of the file: a table or a part of one. Every read is checked against its end, so a
// read that stb_truetype would make past it refuses the font instead.
class Bytes
{
  public:
    // Keeps a pointer into the caller's bytes and copies nothing but the name, so the span given
    // to Fault must outlive the walk.
    Bytes(const unsigned char* data, std::size_t size, std::string name)
        : data_(data), size_(size), name_(std::move(name))
    {
    }

    std::size_t Size() const { return size_; }
    const std::string& Name() const { return name_; }

    void Need(std::size_t at, std::size_t count, std::string_view what) const
    {
        // Compares in two steps because at + count could wrap round. With 10 bytes, at 8 and count
        // 4, the 4 exceeds the 2 that remain and the read is refused; size_ - at is reached only
        // when at is within the table.
        if (at > size_ || count > size_ - at)
        {
            throw Refused{fmt::format("{}: {} ends past the end of the table (byte {} of {})", name_, what,
                                      static_cast<unsigned long long>(at) + count, size_)};
        }
    }
    std::uint8_t U8(std::size_t at, std::string_view what) const
    {
        Need(at, 1, what);
        return data_[at];
    }
    std::uint16_t U16(std::size_t at, std::string_view what) const
    {
        Need(at, 2, what);
        // Font files are big-endian: the bytes 0x01 0x02 give 258.
        return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    std::int16_t S16(std::size_t at, std::string_view what) const
    {
        // Reinterprets the 16 bits as two's complement, so 0xFFFE becomes -2.
        return static_cast<std::int16_t>(U16(at, what));
    }
    std::uint32_t U32(std::size_t at, std::string_view what) const
    {
        Need(at, 4, what);
        // Each byte is widened before its shift; left as a promoted int, a first byte of 128 or
        // more would be shifted into the sign bit.
        return static_cast<std::uint32_t>(data_[at]) << 24 | static_cast<std::uint32_t>(data_[at + 1]) << 16 |
               static_cast<std::uint32_t>(data_[at + 2]) << 8 | static_cast<std::uint32_t>(data_[at + 3]);
    }
    // The part from `at` to the end of this one, for sub-tables reached by an offset.
    Bytes From(std::size_t at, std::string name) const
    {
        // A count of 0 lets an offset point exactly at the end. The part is then empty, and the
        // first read from it is what refuses.
        Need(at, 0, name);
        return Bytes(data_ + at, size_ - at, std::move(name));
    }
    Bytes Part(std::size_t at, std::size_t count, std::string name) const
    {
        Need(at, count, name);
        return Bytes(data_ + at, count, std::move(name));
    }

  private:
    const unsigned char* data_;
    std::size_t size_;
    std::string name_;
};

// Being noreturn, it lets a caller use a value straight after the check that guards it, without a
// return of its own.
[[noreturn]] void Refuse(std::string why)
{
    throw Refused{std::move(why)};
}

// Packs four characters in the order U32 reads them, so the result compares directly with a tag
// from the file: "true" gives 0x74727565. The array of five takes the literal's terminator as
// well.
constexpr std::uint32_t Tag(const char (&name)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

// What one glyph costs stb_truetype once its components are expanded.
struct GlyphCost
{
    int points = 0;      // outline points, each at most one vertex
    int contours = 0;    // each adds up to three vertices (the move and the close)
    int extent = 0;      // the largest coordinate, either sign, of any vertex or control point
    int nesting = 0;     // composites inside this one
    // Set when the figures are final; Cost then hands out the stored entry instead of reading the
    // glyph again.
    bool known = false;
    // Set while the glyph's own components are being followed. Meeting it again in that state
    // means the glyph contains itself.
    bool visiting = false;
};

// One walk over one font. The read methods share the members at the end of the class and rely on
// earlier steps having filled them, so they cannot be called in another order.
class FontWalk
{
  public:
    explicit FontWalk(std::span<const unsigned char> bytes) : file_(bytes.data(), bytes.size(), "the file") {}

    void Run()
    {
        // The order matters: the directory sets the table members, head gives the em size and the
        // width of loca offsets, and maxp gives the glyph count that the metrics, the glyphs and
        // the character map are checked against.
        ReadDirectory();
        ReadHead();
        ReadMaxp();
        ReadMetrics();
        ReadGlyphs();
        ReadCharacterMap();
        if (gpos_)
        {
            ReadGpos(*gpos_);
        }
        else if (kern_)
        {
            ReadKern(*kern_); // stb_truetype kerns from GPOS when a font has both
        }
    }

  private:
    void ReadDirectory()
    {
        file_.Need(0, 12, "the table directory");
        const std::uint32_t version = file_.U32(0, "the font's version");
        if (version == Tag("OTTO"))
        {
            Refuse("the font has CFF outlines; only TrueType outlines are read");
        }
        if (version == Tag("ttcf"))
        {
            Refuse("the file is a font collection; a single font is read");
        }
        if (version != 0x00010000u && version != Tag("true"))
        {
            Refuse("the file does not start like a TrueType font");
        }
        const std::uint16_t tables = file_.U16(4, "the table count");
        // The records follow the 12-byte header at 16 bytes each, so 10 tables need 160 bytes
        // more. Checking them together here covers the reads inside find.
        file_.Need(12, 16u * tables, "the table directory");
        // stb_truetype takes the first record with a tag, so the same one is checked here.
        auto find = [&](std::uint32_t tag, const char* name) -> std::optional<Bytes>
        {
            for (std::size_t i = 0; i < tables; ++i)
            {
                const std::size_t record = 12 + 16 * i;
                if (file_.U32(record, "the table directory") != tag)
                {
                    continue;
                }
                const std::uint32_t offset = file_.U32(record + 8, "the table directory");
                const std::uint32_t length = file_.U32(record + 12, "the table directory");
                if (offset == 0)
                {
                    return std::nullopt; // stb_truetype reads an offset of 0 as no table
                }
                // The offset is tested first, so the subtraction after it cannot wrap below zero.
                if (offset > file_.Size() || length > file_.Size() - offset)
                {
                    Refuse(fmt::format("table \"{}\" ({} bytes at byte {}) ends past the end of the file ({} bytes)",
                                       name, length, offset, file_.Size()));
                }
                return file_.Part(offset, length, name);
            }
            return std::nullopt;
        };
        auto require = [&](std::uint32_t tag, const char* name)
        {
            std::optional<Bytes> table = find(tag, name);
            if (!table)
            {
                Refuse(fmt::format("the font has no \"{}\" table", name));
            }
            return *table;
        };
        cmap_.emplace(require(Tag("cmap"), "cmap"));
        head_.emplace(require(Tag("head"), "head"));
        hhea_.emplace(require(Tag("hhea"), "hhea"));
        hmtx_.emplace(require(Tag("hmtx"), "hmtx"));
        maxp_.emplace(require(Tag("maxp"), "maxp"));
        // Looked up separately before the require below so that a font without this table gets a
        // message that also names the kind of outlines expected.
        if (!find(Tag("glyf"), "glyf"))
        {
            Refuse("the font has no \"glyf\" table; only TrueType outlines are read");
        }
        glyf_.emplace(require(Tag("glyf"), "glyf"));
        loca_.emplace(require(Tag("loca"), "loca"));
        kern_ = find(Tag("kern"), "kern");
        gpos_ = find(Tag("GPOS"), "GPOS");
    }

    void ReadHead()
    {
        const Bytes& head = *head_;
        head.Need(0, 54, "the header");
        unitsPerEm_ = head.U16(18, "unitsPerEm");
        // ReadGlyph scales its box limit by this value and divides by it, so it has to be in range
        // before any glyph is read.
        if (unitsPerEm_ < FontFileCheck::kMinUnitsPerEm || unitsPerEm_ > FontFileCheck::kMaxUnitsPerEm)
        {
            Refuse(fmt::format("head: unitsPerEm is {}, not from {} to {}", unitsPerEm_,
                               FontFileCheck::kMinUnitsPerEm, FontFileCheck::kMaxUnitsPerEm));
        }
        // 0 means loca holds 16-bit offsets stored as half their value, 1 means full 32-bit
        // offsets. GlyphBytes and ReadGlyphs treat it as a yes or no, which is why other values
        // stop here.
        longOffsets_ = head.U16(50, "indexToLocFormat");
        if (longOffsets_ > 1)
        {
            Refuse(fmt::format("head: indexToLocFormat is {}, not 0 or 1", longOffsets_));
        }
    }

    void ReadMaxp()
    {
        // The count comes from 16 bits, so it is at most 65535 and the highest possible glyph
        // index is 65534.
        glyphCount_ = maxp_->U16(4, "numGlyphs");
        if (glyphCount_ == 0)
        {
            Refuse("maxp: the font has no glyphs");
        }
    }

    void ReadMetrics()
    {
        hhea_->Need(0, 36, "the header");
        const std::uint16_t longMetrics = hhea_->U16(34, "numberOfHMetrics");
        if (longMetrics == 0)
        {
            Refuse("hhea: numberOfHMetrics is 0");
        }
        // The first longMetrics glyphs take 4 bytes each and the rest take 2. With 100 glyphs and
        // 40 long metrics that is 160 + 120 = 280 bytes; with 120 long metrics, only the 100 that
        // belong to glyphs are required.
        const std::size_t full = std::min<std::size_t>(longMetrics, glyphCount_);
        const std::size_t shortOnes = glyphCount_ > longMetrics ? glyphCount_ - longMetrics : 0;
        hmtx_->Need(0, 4 * full + 2 * shortOnes, fmt::format("the metrics of {} glyphs", glyphCount_));
    }

    void ReadGlyphs()
    {
        const std::size_t entry = longOffsets_ ? 4 : 2;
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        // Three glyphs with short offsets need 8 bytes.
        loca_->Need(0, entry * (glyphCount_ + std::size_t{1}), fmt::format("the offsets of {} glyphs", glyphCount_));
        // Sized once, before the recursion starts. Cost and ReadCompositeGlyph hold references
        // into this vector, and a resize during the walk would leave them dangling.
        costs_.assign(glyphCount_, GlyphCost{});
        // Walks all the glyphs, including those no character maps to, so a fault in any of them
        // refuses the font.
        for (int glyph = 0; glyph < glyphCount_; ++glyph)
        {
            Cost(glyph, 0);
        }
    }

    // The glyph's bytes in glyf, or none for an empty glyph (equal offsets).
    std::optional<Bytes> GlyphBytes(int glyph) const
    {
        const std::size_t at = static_cast<std::size_t>(glyph);
        // A short entry is half the real offset: a stored 100 means byte 200.
        const std::uint32_t start = longOffsets_ ? loca_->U32(4 * at, "an offset")
                                                 : 2u * loca_->U16(2 * at, "an offset");
        const std::uint32_t end = longOffsets_ ? loca_->U32(4 * at + 4, "an offset")
                                               : 2u * loca_->U16(2 * at + 2, "an offset");
        if (start == end)
        {
            return std::nullopt;
        }
        // Must come before Part below, where end - start would wrap to a huge unsigned count.
        if (start > end)
        {
            Refuse(fmt::format("loca: glyph {} ends before it starts", glyph));
        }
        if (end > glyf_->Size())
        {
            Refuse(fmt::format("loca: glyph {} ends past the end of glyf", glyph));
        }
        return glyf_->Part(start, end - start, fmt::format("glyf: glyph {}", glyph));
    }

    // Works out a glyph once and returns the stored result afterwards, so a component shared by
    // many composites is read a single time. It recurses through ReadGlyph and ReadCompositeGlyph;
    // depth is the number of composites above this glyph on the current path.
    const GlyphCost& Cost(int glyph, int depth)
    {
        GlyphCost& cost = costs_[static_cast<std::size_t>(glyph)];
        if (cost.known)
        {
            return cost;
        }
        if (cost.visiting)
        {
            Refuse(fmt::format("glyf: glyph {} contains itself", glyph));
        }
        // Stops a long chain of composites while descending, before the recursion can use up the
        // stack.
        if (depth > FontFileCheck::kMaxComponentDepth)
        {
            Refuse(fmt::format("glyf: glyph {} is nested more than {} composites deep", glyph,
                               FontFileCheck::kMaxComponentDepth));
        }
        cost.visiting = true;
        GlyphCost worked;
        if (std::optional<Bytes> bytes = GlyphBytes(glyph))
        {
            worked = ReadGlyph(*bytes, glyph, depth);
        }
        GlyphCost& stored = costs_[static_cast<std::size_t>(glyph)];
        // Replaces the whole entry, which also clears visiting, because worked still has it false.
        stored = worked;
        stored.known = true;
        return stored;
    }

    // Checks the header shared by both kinds of glyph, then dispatches on the sign of the contour
    // count: positive is a simple outline, negative a composite. With a count of 0 the cost stays
    // all zero.
    GlyphCost ReadGlyph(const Bytes& g, int glyph, int depth)
    {
        const std::int16_t contours = g.S16(0, "numberOfContours");
        const int xMin = g.S16(2, "the box");
        const int yMin = g.S16(4, "the box");
        const int xMax = g.S16(6, "the box");
        const int yMax = g.S16(8, "the box");
        if (xMin > xMax || yMin > yMax)
        {
            Refuse(fmt::format("{}: the box is inside out", g.Name()));
        }
        // The box is limited relative to the em, so the same bound applies whatever unit the font
        // is drawn in.
        const int limit = FontFileCheck::kMaxGlyphEms * unitsPerEm_;
        if (xMax - xMin > limit || yMax - yMin > limit)
        {
            Refuse(fmt::format("{}: the box is more than {} ems across", g.Name(), FontFileCheck::kMaxGlyphEms));
        }
        GlyphCost cost;
        if (contours > 0)
        {
            cost = ReadSimpleGlyph(g, contours);
        }
        else if (contours < 0)
        {
            cost = ReadCompositeGlyph(g, glyph, depth);
        }
        if (cost.points > FontFileCheck::kMaxGlyphPoints)
        {
            Refuse(fmt::format("{}: more than {} points", g.Name(), FontFileCheck::kMaxGlyphPoints));
        }
        const double em = unitsPerEm_;
        // Estimates drawing effort as the box's area in ems times the vertex count. A box of 1000
        // by 500 units at 1000 per em, with 40 points in 2 contours, gives 1.3 x 0.8 x 46, about
        // 47.8. The 0.3 added to each side keeps a flat box from bringing the product to zero
        // however many points it has.
        const double work = ((xMax - xMin) / em + 0.3) * ((yMax - yMin) / em + 0.3) *
                            (cost.points + 3.0 * cost.contours);
        if (work > FontFileCheck::kMaxGlyphWork)
        {
            Refuse(fmt::format("{}: too many points for its box", g.Name()));
        }
        return cost;
    }

    // Follows the order of the data: contour ends, instructions, flags, x coordinates, y
    // coordinates. The offset at carries on from one stretch to the next, so none can be skipped
    // without misreading what follows.
    GlyphCost ReadSimpleGlyph(const Bytes& g, int contours)
    {
        std::vector<int> ends(static_cast<std::size_t>(contours));
        for (int c = 0; c < contours; ++c)
        {
            ends[static_cast<std::size_t>(c)] = g.U16(10 + 2 * static_cast<std::size_t>(c), "endPtsOfContours");
            // Strictly rising ends make the last one the largest, so the point count below covers
            // every contour. Ends of 3 and 7 mean 8 points. It also means there are no more
            // contours than points.
            if (c > 0 && ends[static_cast<std::size_t>(c)] <= ends[static_cast<std::size_t>(c) - 1])
            {
                Refuse(fmt::format("{}: contour {} ends before the one before it", g.Name(), c));
            }
        }
        const int points = ends.back() + 1;
        if (points > FontFileCheck::kMaxGlyphPoints)
        {
            Refuse(fmt::format("{}: more than {} points", g.Name(), FontFileCheck::kMaxGlyphPoints));
        }
        const std::size_t instructions = g.U16(10 + 2 * static_cast<std::size_t>(contours), "instructionLength");
        // The 12 is the 10-byte header plus the two bytes of instructionLength. Two contours and 5
        // instruction bytes put the first flag at 12 + 4 + 5 = 21.
        std::size_t at = 12 + 2 * static_cast<std::size_t>(contours) + instructions;
        g.Need(0, at, "the instructions");

        std::vector<std::uint8_t> flags(static_cast<std::size_t>(points));
        for (int i = 0; i < points;)
        {
            const std::uint8_t flag = g.U8(at++, "the flags");
            int repeat = 0;
            // Bit 8 says that the next byte counts further points with the same flag: a count of 3
            // covers four points in all.
            if (flag & 8)
            {
                repeat = g.U8(at++, "the flags");
            }
            // The test on i drops repeats beyond the last point, which would otherwise be written
            // past the end of flags.
            for (int r = 0; r <= repeat && i < points; ++r)
            {
                flags[static_cast<std::size_t>(i++)] = flag;
            }
        }
        int extent = 0;
        // All x coordinates come before all y coordinates, so the second pass starts at the byte
        // where the first one stopped. Each pass has its own pair of flag bits.
        for (int axis = 0; axis < 2; ++axis)
        {
            const std::uint8_t shortBit = axis == 0 ? 2 : 4;
            const std::uint8_t sameBit = axis == 0 ? 16 : 32;
            std::int32_t value = 0;
            for (int i = 0; i < points; ++i)
            {
                const std::uint8_t flag = flags[static_cast<std::size_t>(i)];
                // A short delta is one byte, and the second bit is its sign: a 5 with the bit
                // clear moves by -5. For a long delta the second bit set means the coordinate is
                // unchanged and takes no bytes; clear means a signed 16-bit step follows.
                if (flag & shortBit)
                {
                    const int delta = g.U8(at++, "the coordinates");
                    value += (flag & sameBit) ? delta : -delta;
                }
                else if (!(flag & sameBit))
                {
                    value += g.S16(at, "the coordinates");
                    at += 2;
                }
                // stb_truetype keeps each coordinate as a 16-bit number
                extent = std::max(extent, std::abs(static_cast<int>(static_cast<std::int16_t>(value))));
            }
        }
        // A contour that starts off the curve takes its starting point from the next point; for a
        // contour of that one point at the end of the glyph, there is none.
        for (int c = 0; c < contours; ++c)
        {
            // A contour begins one past the end of the one before: with ends of 3 and 7, the
            // second starts at point 4.
            const int first = c == 0 ? 0 : ends[static_cast<std::size_t>(c) - 1] + 1;
            if (first == ends[static_cast<std::size_t>(c)] && !(flags[static_cast<std::size_t>(first)] & 1))
            {
                Refuse(fmt::format("{}: contour {} is a single point off the curve", g.Name(), c));
            }
        }
        return GlyphCost{.points = points, .contours = contours, .extent = extent};
    }

    // Adds up the costs of the components, calling Cost for each one. A component record is 4
    // bytes of flags and glyph index, then 2 or 4 bytes of offset, then up to 8 bytes of scale, as
    // its flags say.
    GlyphCost ReadCompositeGlyph(const Bytes& g, int glyph, int depth)
    {
        GlyphCost total;
        std::size_t at = 10;
        // Runs at least once and goes on while bit 5 is set. Each pass advances by at least 6
        // bytes, so a glyph whose records keep asking for more runs into the end of its bytes and
        // is refused.
        for (bool more = true; more;)
        {
            const std::uint16_t flags = g.U16(at, "a component");
            const std::uint16_t part = g.U16(at + 2, "a component");
            at += 4;
            if (!(flags & 2))
            {
                Refuse(fmt::format("{}: a component placed by matching points, which is not supported", g.Name()));
            }
            double dx = 0;
            double dy = 0;
            if (flags & 1)
            {
                dx = g.S16(at, "a component's offset");
                dy = g.S16(at + 2, "a component's offset");
                at += 4;
            }
            else
            {
                // One-byte offsets are signed, so the byte 0xFB moves the component by -5.
                dx = static_cast<std::int8_t>(g.U8(at, "a component's offset"));
                dy = static_cast<std::int8_t>(g.U8(at + 1, "a component's offset"));
                at += 2;
            }
            // Starts from the identity, which is what applies when none of the scale flags is set.
            double a = 1;
            double b = 0;
            double c = 0;
            double d = 1;
            // In the order stb_truetype tests the flags.
            if (flags & (1 << 3))
            {
                // Scales are fixed-point with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
                a = d = g.S16(at, "a component's scale") / 16384.0;
                at += 2;
            }
            else if (flags & (1 << 6))
            {
                a = g.S16(at, "a component's scale") / 16384.0;
                d = g.S16(at + 2, "a component's scale") / 16384.0;
                at += 4;
            }
            else if (flags & (1 << 7))
            {
                a = g.S16(at, "a component's scale") / 16384.0;
                b = g.S16(at + 2, "a component's scale") / 16384.0;
                c = g.S16(at + 4, "a component's scale") / 16384.0;
                d = g.S16(at + 6, "a component's scale") / 16384.0;
                at += 8;
            }
            more = (flags & (1 << 5)) != 0;
            // Needed before the call to Cost, which indexes costs_ with this number unchecked.
            if (part >= glyphCount_)
            {
                Refuse(fmt::format("{}: a component is glyph {}, of {}", g.Name(), part, glyphCount_));
            }
            // Catches a glyph that names itself directly; a longer loop, such as 5 to 6 and back
            // to 5, is caught by the visiting mark in Cost.
            if (part == glyph)
            {
                Refuse(fmt::format("glyf: glyph {} contains itself", glyph));
            }
            const GlyphCost& inner = Cost(part, depth + 1);
            // stb_truetype stores the moved and scaled coordinates as 16-bit numbers again.
            const double m = std::sqrt(a * a + b * b);
            // The lengths of the two matrix rows, applied on top of the matrix itself. The sums
            // below use absolute values to get a worst case: scale 0.5, extent 1000 and dx 100
            // give m = 0.5 and x = 0.5 x (500 + 100) = 300.
            const double n = std::sqrt(c * c + d * d);
            const double x = m * ((std::abs(a) + std::abs(c)) * inner.extent + std::abs(dx));
            const double y = n * ((std::abs(b) + std::abs(d)) * inner.extent + std::abs(dy));
            // Stays a little below 32767, the largest value that 16 bits can hold.
            if (std::max(x, y) >= 32000.0)
            {
                Refuse(fmt::format("{}: a component is moved or scaled out of range", g.Name()));
            }
            // Counts downwards, while Cost's depth counts from the top. When the inner glyph was
            // already stored, Cost returns without descending, so a chain built up from cached
            // parts shows its length here.
            total.nesting = std::max(total.nesting, inner.nesting + 1);
            if (total.nesting > FontFileCheck::kMaxComponentDepth)
            {
                Refuse(fmt::format("glyf: glyph {} is nested more than {} composites deep", glyph,
                                   FontFileCheck::kMaxComponentDepth));
            }
            total.points += inner.points;
            total.contours += inner.contours;
            // Rounded up so that it remains an upper bound when this glyph is itself a component
            // of another.
            total.extent = std::max(total.extent, static_cast<int>(std::ceil(std::max(x, y))));
            // Tested after each component, so the sum is stopped long before an int could
            // overflow; each part has already passed the same limit on its own.
            if (total.points > FontFileCheck::kMaxGlyphPoints)
            {
                Refuse(fmt::format("{}: more than {} points", g.Name(), FontFileCheck::kMaxGlyphPoints));
            }
        }
        return total;
    }

    void CheckGlyphIndex(std::uint32_t index, const Bytes& table, std::uint32_t code) const
    {
        // Valid indices run from 0 to one below the count, so with 100 glyphs index 100 is
        // refused. The character code serves the message alone.
        if (index >= static_cast<std::uint32_t>(glyphCount_))
        {
            Refuse(fmt::format("{}: character {:#x} maps to glyph {}, of {}", table.Name(), code, index, glyphCount_));
        }
    }

    // Picks one Unicode map and checks that the glyph indices it can give exist in the font. The
    // layout depends on the map's format, and a format without a case here refuses the font.
    void ReadCharacterMap()
    {
        const Bytes& cmap = *cmap_;
        const std::uint16_t encodings = cmap.U16(2, "the encoding count");
        cmap.Need(4, 8u * encodings, "the encoding records");
        // The same pick as stb_truetype: the last Unicode encoding listed.
        std::optional<std::uint32_t> chosen;
        for (std::size_t i = 0; i < encodings; ++i)
        {
            const std::size_t record = 4 + 8 * i;
            const std::uint16_t platform = cmap.U16(record, "an encoding record");
            const std::uint16_t encoding = cmap.U16(record + 2, "an encoding record");
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            {
                chosen = cmap.U32(record + 4, "an encoding record");
            }
        }
        if (!chosen)
        {
            Refuse("cmap: the font has no Unicode character map");
        }
        // The map extends to the end of cmap rather than to a length of its own, so the reads
        // below are bounded by the table.
        const Bytes map = cmap.From(*chosen, "cmap: the Unicode map");
        const std::uint16_t format = map.U16(0, "the format");
        switch (format)
        {
        case 0:
        {
            const std::uint16_t length = map.U16(2, "the length");
            // The length includes the 6-byte header: 262 means 256 indices. The test avoids
            // subtracting from a smaller length, and the loop adds 6 to code for the same reason.
            if (length > 6)
            {
                map.Need(6, length - 6u, "the glyph indices");
            }
            for (std::uint32_t code = 0; code + 6 < length; ++code)
            {
                CheckGlyphIndex(map.U8(6 + code, "a glyph index"), map, code);
            }
            break;
        }
        case 6:
        {
            const std::uint16_t first = map.U16(6, "firstCode");
            const std::uint16_t count = map.U16(8, "entryCount");
            for (std::uint32_t i = 0; i < count; ++i)
            {
                // Entry i belongs to character first + i: with firstCode 32 and three entries,
                // bytes 10, 12 and 14 hold the glyphs of 32, 33 and 34.
                CheckGlyphIndex(map.U16(10 + 2 * i, "a glyph index"), map, first + i);
            }
            break;
        }
        case 4:
            ReadSegmentMap(map);
            break;
        case 12:
        case 13:
        {
            const std::uint32_t groups = map.U32(12, "numGroups");
            // The 64-bit factor matters because a 32-bit group count times 12 may not fit in 32
            // bits, and a wrapped product would pass the check.
            map.Need(16, 12ull * groups, "the groups");
            for (std::size_t i = 0; i < groups; ++i)
            {
                const std::size_t group = 16 + 12 * i;
                const std::uint32_t first = map.U32(group, "a group");
                const std::uint32_t last = map.U32(group + 4, "a group");
                const std::uint32_t glyph = map.U32(group + 8, "a group");
                if (first > last)
                {
                    Refuse(fmt::format("{}: group {} ends before it starts", map.Name(), i));
                }
                // Format 12 counts the glyph up along with the character, while 13 gives the whole
                // group one glyph. For characters 65 to 90 and glyph 10 the highest index is 35 or
                // 10. The sum is made in 64 bits so that it cannot wrap to a small, valid-looking
                // index.
                const std::uint64_t highest = format == 12 ? std::uint64_t{glyph} + (last - first) : glyph;
                if (highest >= static_cast<std::uint64_t>(glyphCount_))
                {
                    Refuse(fmt::format("{}: group {} maps to glyph {}, of {}", map.Name(), i, highest, glyphCount_));
                }
            }
            break;
        }
        default:
            Refuse(fmt::format("cmap: the Unicode map has format {}, which is not supported", format));
        }
    }

    // Format 4: stb_truetype's binary search trusts the search fields, so they must agree with the
    // segment count, and each segment's glyph indices must exist.
    void ReadSegmentMap(const Bytes& map)
    {
        const std::uint16_t doubled = map.U16(6, "segCountX2");
        if (doubled == 0 || doubled % 2 != 0)
        {
            Refuse(fmt::format("{}: segCountX2 is {}", map.Name(), doubled));
        }
        const std::size_t segments = doubled / 2u;
        std::size_t power = 1;
        std::uint16_t selector = 0;
        // Finds the largest power of two that is not above the segment count, and its exponent.
        // For 39 segments that is 32 and 5, so the fields must read 64, 5 and 2 x (39 - 32) = 14.
        while (power * 2 <= segments)
        {
            power *= 2;
            ++selector;
        }
        if (map.U16(8, "searchRange") != 2 * power || map.U16(10, "entrySelector") != selector ||
            map.U16(12, "rangeShift") != 2 * (segments - power))
        {
            Refuse(fmt::format("{}: the search fields do not match the {} segments", map.Name(), segments));
        }
        const std::size_t ends = 14;
        // Four parallel arrays of 16-bit values, with two bytes of padding after the first. Three
        // segments put them at 14, 22, 28 and 34, and the last ends at byte 40.
        const std::size_t starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments;
        const std::size_t offsets = deltas + 2 * segments;
        map.Need(0, offsets + 2 * segments, "the segments");
        // Starts at -1 so that the first segment may begin at character 0.
        std::int64_t previousEnd = -1;
        for (std::size_t s = 0; s < segments; ++s)
        {
            const std::uint32_t start = map.U16(starts + 2 * s, "a segment");
            const std::uint32_t end = map.U16(ends + 2 * s, "a segment");
            const std::uint32_t delta = map.U16(deltas + 2 * s, "a segment");
            const std::uint32_t rangeOffset = map.U16(offsets + 2 * s, "a segment");
            // Requires segments in rising order without overlap. That also bounds the work: the
            // loop over single characters below visits a code at most once in the whole map.
            if (start > end || static_cast<std::int64_t>(start) <= previousEnd)
            {
                Refuse(fmt::format("{}: segment {} is out of order", map.Name(), s));
            }
            previousEnd = end;
            if (rangeOffset == 0)
            {
                // The indices are start + delta .. end + delta, counted modulo 65536.
                const std::uint32_t low = (start + delta) & 0xFFFFu;
                // The indices rise by one across the segment, so checking the highest covers the
                // rest. Start 65, end 90 and delta 65481 give low = 65546 - 65536 = 10 and high =
                // 35.
                const std::uint32_t high = low + (end - start);
                if (high > 0xFFFFu)
                {
                    // The range passes 65535 before it wraps. No font has that glyph, since the
                    // count is at most 65535, so this call refuses and names the character that
                    // reaches it.
                    CheckGlyphIndex(0xFFFFu, map, 0xFFFFu - low + start);
                }
                CheckGlyphIndex(high, map, end);
            }
            else
            {
                // stb_truetype returns the array's value as it stands.
                for (std::uint32_t code = start; code <= end; ++code)
                {
                    // rangeOffset counts from the position of its own entry in the offsets array.
                    // With offsets at 34, segment 1, rangeOffset 4 and the third character of the
                    // segment, the index is at 34 + 2 + 4 + 4 = 44.
                    const std::size_t at = offsets + 2 * s + rangeOffset + 2 * (code - start);
                    CheckGlyphIndex(map.U16(at, "glyphIdArray"), map, code);
                }
            }
        }
    }

    void ReadKern(const Bytes& kern) const
    {
        const std::uint16_t tables = kern.U16(2, "nTables");
        // Without a table the second test is skipped, so a kern table that ends after its count is
        // not refused for the missing coverage field.
        if (tables == 0 || kern.U16(8, "the first table's coverage") != 1)
        {
            return; // stb_truetype reads no pairs then
        }
        const std::uint16_t pairs = kern.U16(10, "nPairs");
        // Pairs start at byte 18 and take 6 bytes each: two glyphs and a value. A hundred pairs
        // need 600 bytes.
        kern.Need(18, 6u * pairs, "the pairs");
    }

    // The highest index a coverage table can give, or -1 when it gives none.
    std::int64_t ReadCoverage(const Bytes& coverage) const
    {
        const std::uint16_t format = coverage.U16(0, "the format");
        if (format == 1)
        {
            const std::uint16_t count = coverage.U16(2, "glyphCount");
            coverage.Need(4, 2u * count, "the glyphs");
            // Indices run from 0, so 5 glyphs give 4, and an empty list gives -1, the same answer
            // as no coverage.
            return static_cast<std::int64_t>(count) - 1;
        }
        if (format == 2)
        {
            const std::uint16_t ranges = coverage.U16(2, "rangeCount");
            coverage.Need(4, 6u * ranges, "the ranges");
            std::int64_t highest = -1;
            for (std::size_t r = 0; r < ranges; ++r)
            {
                const std::uint16_t first = coverage.U16(4 + 6 * r, "a range");
                const std::uint16_t last = coverage.U16(6 + 6 * r, "a range");
                const std::uint16_t index = coverage.U16(8 + 6 * r, "a range");
                // A reversed range contributes nothing. For glyphs 10 to 14 with start index 3,
                // the highest index is 3 + 4 = 7.
                if (first <= last)
                {
                    highest = std::max<std::int64_t>(highest, std::int64_t{index} + (last - first));
                }
            }
            return highest;
        }
        return -1; // stb_truetype skips a coverage format it does not know
    }

    // Checks that the class arrays fit. Format 1 has a 6-byte header and 2 bytes per glyph, format
    // 2 a 4-byte header and 6 bytes per range; the class values themselves are not examined.
    void ReadClassDef(const Bytes& classes) const
    {
        const std::uint16_t format = classes.U16(0, "the format");
        if (format == 1)
        {
            classes.Need(6, 2u * classes.U16(4, "glyphCount"), "the classes");
        }
        else if (format == 2)
        {
            classes.Need(4, 6u * classes.U16(2, "classRangeCount"), "the ranges");
        }
    }

    // Only pair adjustments (lookup type 2) with an x advance alone are read for kerning.
    void ReadGpos(const Bytes& gpos) const
    {
        // A version other than 1.0 ends the check without refusing the font.
        if (gpos.U16(0, "the major version") != 1 || gpos.U16(2, "the minor version") != 0)
        {
            return;
        }
        // Offsets are relative to the table that holds them: the list to GPOS, a lookup to the
        // list, a subtable to its lookup. Taking each part from its parent keeps that base right.
        const Bytes list = gpos.From(gpos.U16(8, "the lookup list offset"), "GPOS: the lookup list");
        const std::uint16_t lookups = list.U16(0, "lookupCount");
        for (std::size_t i = 0; i < lookups; ++i)
        {
            const Bytes lookup = list.From(list.U16(2 + 2 * i, "a lookup offset"), fmt::format("GPOS: lookup {}", i));
            const std::uint16_t type = lookup.U16(0, "lookupType");
            const std::uint16_t subtables = lookup.U16(4, "subTableCount");
            if (type != 2)
            {
                continue;
            }
            for (std::size_t s = 0; s < subtables; ++s)
            {
                const Bytes table = lookup.From(lookup.U16(6 + 2 * s, "a subtable offset"),
                                                fmt::format("GPOS: lookup {} subtable {}", i, s));
                ReadPairAdjustment(table);
            }
        }
    }

    void ReadPairAdjustment(const Bytes& table) const
    {
        const std::uint16_t format = table.U16(0, "posFormat");
        const Bytes coverage = table.From(table.U16(2, "coverageOffset"), table.Name() + " coverage");
        const std::int64_t highest = ReadCoverage(coverage);
        // Without a covered glyph there is no pair to look up, so the rest of the subtable is left
        // unread.
        if (highest < 0)
        {
            return;
        }
        if (format != 1 && format != 2)
        {
            return;
        }
        // These two values fix the record sizes used below: one 16-bit value for the first glyph
        // and none for the second. A pair is then 4 bytes and a class record 2.
        if (table.U16(4, "valueFormat1") != 4 || table.U16(6, "valueFormat2") != 0)
        {
            return;
        }
        if (format == 1)
        {
            const std::uint16_t sets = table.U16(8, "pairSetCount");
            // stb_truetype reads the pair set's offset before it compares the index with the count.
            table.Need(10, 2 * (static_cast<std::size_t>(highest) + 1), "the pair set offsets");
            // Stops at the smaller of the two limits. With a highest index of 4 and 3 sets, five
            // offsets must be present but only sets 0 to 2 are opened.
            for (std::size_t set = 0; set < sets && set <= static_cast<std::size_t>(highest); ++set)
            {
                const Bytes pairs = table.From(table.U16(10 + 2 * set, "a pair set offset"),
                                               fmt::format("{} pair set {}", table.Name(), set));
                pairs.Need(2, 4u * pairs.U16(0, "pairValueCount"), "the pairs");
            }
            return;
        }
        ReadClassDef(table.From(table.U16(8, "classDef1Offset"), table.Name() + " class definition 1"));
        ReadClassDef(table.From(table.U16(10, "classDef2Offset"), table.Name() + " class definition 2"));
        // Held as size_t so that the product below is not computed in int, which two 16-bit counts
        // could overflow. Counts of 3 and 5 need 2 x 3 x 5 = 30 bytes.
        const std::size_t first = table.U16(12, "class1Count");
        const std::size_t second = table.U16(14, "class2Count");
        table.Need(16, 2 * first * second, "the class records");
    }

    Bytes file_;
    // Optional because Bytes has no default constructor. After ReadDirectory the tables from cmap_
    // to loca_ are set, or the font was refused; kern_ and gpos_ may stay empty, which is why Run
    // tests them.
    std::optional<Bytes> cmap_;
    std::optional<Bytes> head_;
    std::optional<Bytes> hhea_;
    std::optional<Bytes> hmtx_;
    std::optional<Bytes> maxp_;
    std::optional<Bytes> glyf_;
    std::optional<Bytes> loca_;
    std::optional<Bytes> kern_;
    std::optional<Bytes> gpos_;
    int unitsPerEm_ = 0;
    int longOffsets_ = 0;
    int glyphCount_ = 0;
    std::vector<GlyphCost> costs_;
};

} // namespace

std::string FontFileCheck::Fault(std::span<const unsigned char> bytes)
{
    // The walk would refuse an empty file too, at its first 12 bytes; this gives a plainer reason.
    if (bytes.empty())
    {
        return "the file is empty";
    }
    try
    {
        FontWalk(bytes).Run();
    }
    catch (const Refused& refused)
    {
        // Other exceptions, such as a failed allocation, are not turned into a fault and pass on
        // to the caller.
        return refused.why;
    }
    return "";
}

} // namespace engine
