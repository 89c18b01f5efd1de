#include "engine/physics/AxisSweep.h"

#include <algorithm>
#include <cassert>

namespace engine
{

void AxisSweep::Begin()
{
    added_.clear();
}

void AxisSweep::Finish()
{
    // Sorted as (left edge, Add position) pairs, small to move about.
    const size_t n = added_.size();
    bool sorted = false;
    if (keys_.size() == n)
    {
        // Same count as last time: most likely the same items a little moved.
        // Insertion sort from the old order, given up once it works too hard.
        for (Key& key : keys_)
        {
            key.minX = added_[key.order].box.minX;
        }
        size_t budget = 8 * n + 64;
        sorted = true;
        for (size_t k = 1; k < n && sorted; ++k)
        {
            const Key key = keys_[k];
            size_t m = k;
            while (m > 0 && key.minX < keys_[m - 1].minX)
            {
                keys_[m] = keys_[m - 1];
                --m;
                if (--budget == 0)
                {
                    sorted = false;
                    break;
                }
            }
            keys_[m] = key;
        }
    }
    if (!sorted)
    {
        keys_.resize(n);
        for (size_t k = 0; k < n; ++k)
        {
            keys_[k] = Key{added_[k].box.minX, static_cast<uint32_t>(k)};
        }
        std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.minX < b.minX; });
    }

    // Split by group, keeping the order within each.
    uint32_t counts[kGroupCount] = {};
    for (const Item& item : added_)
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
    for (const Key& key : keys_)
    {
        const Item& item = added_[key.order];
        grouped_[fill[item.group]++] = item;
    }
}

} // namespace engine
