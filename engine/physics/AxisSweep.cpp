#include "engine/physics/AxisSweep.h"

#include <algorithm>

namespace engine
{

void AxisSweep::Begin()
{
    added_.clear();
}

void AxisSweep::Add(const GridBox& box, uint32_t id, uint8_t tags)
{
    added_.push_back(Item{box, id, static_cast<uint32_t>(added_.size()), tags});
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
}

} // namespace engine
