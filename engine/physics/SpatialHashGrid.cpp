#include "engine/physics/SpatialHashGrid.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine
{

void SpatialHashGrid::Begin(float cellSize)
{
    requestedCell_ = cellSize;
    items_.clear();
    oversized_.clear();
    entryCount_ = 0;
    filled_ = false;
    starts_.assign(2, 0);
}

void SpatialHashGrid::Add(const GridBox& box, uint32_t id, uint8_t tags)
{
    assert(tags <= kTagMask && "grid tags are two bits");
    items_.push_back({box, id, tags, false});
}

float SpatialHashGrid::SuggestCellSize()
{
    // The median item size, from at most 255 evenly spread samples: robust
    // against a few huge walls or ranges, and its cost does not grow with the
    // item count. Three times that: a typical item covers one or two cells a side,
    // and a cell holds only a few items at the crowd densities the game sees.
    constexpr size_t maxSamples = 255;
    scratch_.clear();
    const size_t stride = std::max<size_t>(1, items_.size() / maxSamples);
    for (size_t i = 0; i < items_.size() && scratch_.size() < maxSamples; i += stride)
    {
        const GridBox& b = items_[i].box;
        scratch_.push_back(std::max(b.maxX - b.minX, b.maxZ - b.minZ));
    }
    if (scratch_.empty())
    {
        return 1.0f;
    }
    auto middle = scratch_.begin() + static_cast<std::ptrdiff_t>(scratch_.size() / 2);
    std::nth_element(scratch_.begin(), middle, scratch_.end());
    return std::max(0.01f, 3.0f * *middle);
}

void SpatialHashGrid::Finish()
{
    Layout();
    const size_t total = entryCount_;
    const size_t buckets = static_cast<size_t>(mask_) + 1;
    starts_.assign(buckets + 1, 0);

    // Pass 2: count the entries of each bucket.
    for (size_t i = 0; i < items_.size(); ++i)
    {
        if (items_[i].oversized)
        {
            continue;
        }
        const CellRange r = ranges_[i];
        for (int cz = r.z0; cz <= r.z1; ++cz)
        {
            for (int cx = r.x0; cx <= r.x1; ++cx)
            {
                ++starts_[Bucket(cx, cz) + 1];
            }
        }
    }
    for (size_t b = 1; b <= buckets; ++b)
    {
        starts_[b] += starts_[b - 1];
    }

    // Pass 3: place each entry in its bucket, in item order within it. Each
    // entry is written once and the table is read in order afterwards.
    if (entries_.size() < total)
    {
        entries_.resize(total);
    }
    for (size_t i = 0; i < items_.size(); ++i)
    {
        if (items_[i].oversized)
        {
            continue;
        }
        const CellRange r = ranges_[i];
        const uint32_t tags = static_cast<uint32_t>(items_[i].tags) << kTagShift;
        for (int cz = r.z0; cz <= r.z1; ++cz)
        {
            for (int cx = r.x0; cx <= r.x1; ++cx)
            {
                const uint32_t flags = (cx == r.x0 ? kFirstColumn : 0u) | (cz == r.z0 ? kFirstRow : 0u);
                entries_[starts_[Bucket(cx, cz)]++] =
                    Entry{items_[i].box, tags | flags, cx, cz, items_[i].id};
            }
        }
    }
    // starts_[b] now holds the end of bucket b: shift back to starts.
    for (size_t b = buckets; b > 0; --b)
    {
        starts_[b] = starts_[b - 1];
    }
    starts_[0] = 0;
    filled_ = true;
}

void SpatialHashGrid::Layout()
{
    cellSize_ = requestedCell_ > 0.0f ? requestedCell_ : SuggestCellSize();
    inverseCell_ = 1.0f / cellSize_;

    // Pass 1: how many cells each item covers; huge items go to the side list.
    size_t total = 0;
    filled_ = false;
    oversized_.clear();
    ranges_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
    {
        Item& item = items_[i];
        CellRange& r = ranges_[i];
        r = {CellOf(item.box.minX), CellOf(item.box.minZ), CellOf(item.box.maxX), CellOf(item.box.maxZ)};
        const long long w = static_cast<long long>(r.x1) - r.x0 + 1;
        const long long h = static_cast<long long>(r.z1) - r.z0 + 1;
        item.oversized = w * h > kMaxCellsPerItem;
        if (item.oversized)
        {
            oversized_.push_back(static_cast<uint32_t>(i));
        }
        else
        {
            total += static_cast<size_t>(w * h);
        }
    }

    // A small table (about four entries a bucket) keeps the counting below in
    // the first-level cache; pair walks pay for it with a few more cheap cell
    // comparisons per bucket, which is the better trade at thousands of items.
    const size_t buckets = std::bit_ceil(std::max<size_t>(16, total / 4));
    mask_ = static_cast<uint32_t>(buckets - 1);
    entryCount_ = total;
}

SpatialHashGrid::WalkKey SpatialHashGrid::WalkOrder(uint32_t first, uint32_t second) const
{
    assert(first < second && second < items_.size());
    const Item& a = items_[first];
    const Item& b = items_[second];
    if (a.oversized || b.oversized)
    {
        // The side list comes after the table, oversized items in their order,
        // each against all others in theirs.
        const uint32_t big = a.oversized ? first : second;
        const uint32_t other = a.oversized ? second : first;
        return WalkKey{mask_ + 1, big, 0, 0, other};
    }
    // The lower corner of their intersection: the one cell that reports them.
    const CellRange& ra = ranges_[first];
    const CellRange& rb = ranges_[second];
    const int32_t cx = std::max(ra.x0, rb.x0);
    const int32_t cz = std::max(ra.z0, rb.z0);
    return WalkKey{Bucket(cx, cz), first, cz, cx, second};
}

} // namespace engine
