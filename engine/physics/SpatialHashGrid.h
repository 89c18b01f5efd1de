#pragma once
// Broadphase for the ground plane: a uniform grid over XZ whose cells are
// hashed into a flat table, rebuilt from scratch every step.
//
// Why rebuild: everything in this game moves (heroes, enemies, projectiles),
// and a counting sort of the entries into one flat array is cheaper and
// simpler than keeping a tree or sorted lists up to date; its cost is linear
// in the number of entries at any density. All storage is kept between
// steps, so a step at a steady size allocates nothing.
//
// Use: Begin(cellSize), Add(box, id, tags) for each item, Finish(), then
// ForEachPair (every touching pair once) or Query (every item touching a
// box once). ForEachPair walks the table bucket by bucket, so memory is read
// in order rather than hopping around the table once per item. A pair met in
// several cells is reported only from the first cell both cover (the lower
// corner of their intersection). An item covering more than kMaxCellsPerItem
// cells (a floor, a level-wide trigger) is kept in a short list checked
// against everything instead of flooding the table.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine
{

struct GridBox
{
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;

    bool Touches(const GridBox& o) const
    {
        return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ;
    }
};

class SpatialHashGrid
{
  public:
    static constexpr int kMaxCellsPerItem = 1024;

    // cellSize <= 0 picks one from the items at Finish: three times their median size.
    void Begin(float cellSize);
    // `tags` are the caller's two bits (trigger, body...) that ForEachPair filters on.
    void Add(const GridBox& box, uint32_t id, uint8_t tags = 1);
    void Finish();
    // Only the first part of Finish: the cell size, the cells each item covers
    // and the table's size, without filling the table. Enough for WalkOrder;
    // ForEachPair and Query need Finish.
    void Layout();

    // Where ForEachPair reports a pair: sorting pairs by this gives the
    // sequence the walk would visit them in. The contact solver resolves
    // contacts in that order and a match's outcome depends on it, so a
    // broadphase that finds pairs another way sorts its contacts by this.
    struct WalkKey
    {
        uint32_t bucket; // past the last bucket for pairs with an oversized item
        uint32_t first;  // the item whose entry comes first in the bucket
        int32_t cz;
        int32_t cx;
        uint32_t second;

        friend bool operator<(const WalkKey& a, const WalkKey& b)
        {
            if (a.bucket != b.bucket)
            {
                return a.bucket < b.bucket;
            }
            if (a.first != b.first)
            {
                return a.first < b.first;
            }
            if (a.cz != b.cz)
            {
                return a.cz < b.cz;
            }
            if (a.cx != b.cx)
            {
                return a.cx < b.cx;
            }
            return a.second < b.second;
        }
    };
    // For two items, by the order they were added (first < second), whose
    // boxes touch; after Layout or Finish.
    WalkKey WalkOrder(uint32_t first, uint32_t second) const;

    // Calls visit(firstId, secondId) once for each pair of items whose boxes
    // touch and whose tags together include a bit of `anyTags` (bits 1 and 2);
    // the first id is the one added first.
    template <class Visit> void ForEachPair(uint8_t anyTags, Visit&& visit) const
    {
        assert(filled_ && "ForEachPair after Finish");
        const size_t buckets = starts_.size() - 1;
        const uint32_t wantTags = static_cast<uint32_t>(anyTags & kTagMask) << kTagShift;
        for (size_t b = 0; b < buckets; ++b)
        {
            const uint32_t end = starts_[b + 1];
            for (uint32_t k = starts_[b]; k < end; ++k)
            {
                const Entry& x = entries_[k];
                for (uint32_t m = k + 1; m < end; ++m)
                {
                    const Entry& y = entries_[m];
                    // Same cell (a bucket may hold several), the first cell both
                    // cover (the first column of one of them and the first row of
                    // one), and a wanted tag: worked out without branching, since
                    // which entries of a bucket match is anyone's guess.
                    const uint32_t both = x.packed | y.packed;
                    const bool candidate = (x.cx == y.cx) & (x.cz == y.cz) &
                                           ((both & kFirstBoth) == kFirstBoth) & ((both & wantTags) != 0);
                    if (candidate && x.box.Touches(y.box))
                    {
                        visit(x.id, y.id);
                    }
                }
            }
        }
        for (uint32_t o : oversized_)
        {
            const Item& big = items_[o];
            for (uint32_t i = 0; i < items_.size(); ++i)
            {
                const Item& other = items_[i];
                if (i == o || (other.oversized && i < o) || !((big.tags | other.tags) & anyTags) ||
                    !big.box.Touches(other.box))
                {
                    continue;
                }
                if (i < o)
                {
                    visit(other.id, big.id);
                }
                else
                {
                    visit(big.id, other.id);
                }
            }
        }
    }

    // Calls visit(id) once for every stored item whose box touches `box`.
    template <class Visit> void Query(const GridBox& box, Visit&& visit) const
    {
        assert(filled_ && "Query after Finish");
        if (entryCount_ != 0)
        {
            const int x0 = CellOf(box.minX);
            const int x1 = CellOf(box.maxX);
            const int z0 = CellOf(box.minZ);
            const int z1 = CellOf(box.maxZ);
            for (int cz = z0; cz <= z1; ++cz)
            {
                for (int cx = x0; cx <= x1; ++cx)
                {
                    const uint32_t bucket = Bucket(cx, cz);
                    const uint32_t end = starts_[bucket + 1];
                    for (uint32_t k = starts_[bucket]; k < end; ++k)
                    {
                        const Entry& e = entries_[k];
                        // The first column (row) both cover: the query's first, or the item's.
                        if (e.cx != cx || e.cz != cz || (cx != x0 && !(e.packed & kFirstColumn)) ||
                            (cz != z0 && !(e.packed & kFirstRow)))
                        {
                            continue;
                        }
                        if (e.box.Touches(box))
                        {
                            visit(e.id);
                        }
                    }
                }
            }
        }
        for (uint32_t o : oversized_)
        {
            if (items_[o].box.Touches(box))
            {
                visit(items_[o].id);
            }
        }
    }

    float CellSize() const { return cellSize_; }
    size_t EntryCount() const { return entryCount_; }
    size_t OversizedCount() const { return oversized_.size(); }

  private:
    // Bits of an entry's `packed`: two cell flags and the item's two tag bits.
    static constexpr uint32_t kFirstColumn = 1u << 28; // this cell is the item's lowest column
    static constexpr uint32_t kFirstRow = 1u << 29;    // this cell is the item's lowest row
    static constexpr uint32_t kFirstBoth = kFirstColumn | kFirstRow;
    static constexpr uint32_t kTagShift = 30;
    static constexpr uint32_t kTagMask = 3;

    struct Item
    {
        GridBox box;
        uint32_t id;
        uint8_t tags;
        bool oversized;
    };
    struct CellRange
    {
        int32_t x0, z0, x1, z1;
    };
    // One cell an item covers, carrying a copy of the item's box and id: the
    // pair walk then reads the table in order and never hops to the items,
    // which at thousands of items would mean a cache miss per candidate.
    struct Entry
    {
        GridBox box;
        uint32_t packed; // kFirstColumn, kFirstRow and the item's tags
        int32_t cx;
        int32_t cz;
        uint32_t id;
    };

    float SuggestCellSize();

    int CellOf(float v) const
    {
        // Clamped so a far-off coordinate cannot overflow the cell index
        // (before rounding down: the bounds are whole numbers, so the same
        // cell comes out), then rounded down by truncating and stepping back
        // below zero, cheaper than floor without SSE4.1 and exact at any size.
        float c = v * inverseCell_;
        c = c < -1.0e9f ? -1.0e9f : (c > 1.0e9f ? 1.0e9f : c);
        const int i = static_cast<int>(c);
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }
    uint32_t Bucket(int cx, int cz) const
    {
        uint32_t h = static_cast<uint32_t>(cx) * 0x8da6b343u ^ static_cast<uint32_t>(cz) * 0xd8163841u;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        return h & mask_;
    }

    float requestedCell_ = 0.0f;
    float cellSize_ = 1.0f;
    float inverseCell_ = 1.0f;
    uint32_t mask_ = 0;
    std::vector<Item> items_;
    std::vector<float> scratch_;
    std::vector<uint32_t> oversized_; // indices into items_
    std::vector<uint32_t> starts_{0, 0};
    // Only grows: every entry up to entryCount_ is written by Finish before it is read, so the
    // table is never cleared or filled with zeros first.
    std::vector<Entry> entries_;
    size_t entryCount_ = 0;
    bool filled_ = false; // Finish ran since the last Begin or Layout
    std::vector<CellRange> ranges_; // per item: the cells it covers, worked out once at Finish
};

} // namespace engine
