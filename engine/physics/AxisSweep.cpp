#include "engine/physics/AxisSweep.h"

#include <algorithm>
#include <cassert>

namespace engine
{

void AxisSweep::Begin()
{
    added_.clear();
}

void AxisSweep::Add(const GridBox& box, uint32_t id, uint8_t tags, uint8_t group)
{
    assert(group < kGroupCount && "sweep groups are below kGroupCount");
    added_.push_back(Item{box, id, static_cast<uint32_t>(added_.size()), tags, group});
}

void AxisSweep::Finish()
{
    const size_t n = added_.size();
    auto byLeftEdge = [](const Item& a, const Item& b) { return a.box.minX < b.box.minX; };
    bool sorted = false;
    if (rank_.size() == n)
    {
        // Same count as last time: most likely the same items a little moved.
        // Insertion sort from the old order, given up once it works too hard.
        sorted_.resize(n);
        for (size_t k = 0; k < n; ++k)
        {
            sorted_[k] = added_[rank_[k]];
        }
        size_t budget = 8 * n + 64;
        sorted = true;
        for (size_t k = 1; k < n && sorted; ++k)
        {
            const Item item = sorted_[k];
            size_t m = k;
            while (m > 0 && item.box.minX < sorted_[m - 1].box.minX)
            {
                sorted_[m] = sorted_[m - 1];
                --m;
                if (--budget == 0)
                {
                    sorted = false;
                    break;
                }
            }
            sorted_[m] = item;
        }
    }
    if (!sorted)
    {
        sorted_ = added_;
        std::sort(sorted_.begin(), sorted_.end(), byLeftEdge);
    }
    rank_.resize(n);
    for (size_t k = 0; k < n; ++k)
    {
        rank_[k] = sorted_[k].order;
    }

    // Split by group, keeping the order within each.
    uint32_t counts[kGroupCount] = {};
    for (const Item& item : sorted_)
    {
        ++counts[item.group];
    }
    present_.clear();
    uint32_t next = 0;
    for (int g = 0; g < kGroupCount; ++g)
    {
        groupStart_[g] = next;
        next += counts[g];
        if (counts[g] != 0)
        {
            present_.push_back(static_cast<uint8_t>(g));
        }
    }
    groupStart_[kGroupCount] = next;
    grouped_.resize(n);
    uint32_t fill[kGroupCount];
    std::copy(std::begin(groupStart_), std::begin(groupStart_) + kGroupCount, std::begin(fill));
    for (const Item& item : sorted_)
    {
        grouped_[fill[item.group]++] = item;
    }
}

} // namespace engine
