#pragma once
// Broadphase for the few hundred colliders a match holds: boxes on the ground
// plane sorted by their left edge, each compared only with those that start
// before it ends. The sort starts from the last step's order, which stays
// nearly right from one step to the next since things move a little at a time,
// so it costs about one comparison per item; a crowd shuffled beyond that
// falls back to a full sort.
//
// It finds the same pairs as SpatialHashGrid::ForEachPair (every pair whose
// boxes touch, with the same tag filter, first-added first) but in its own
// order; a caller that needs the grid's order sorts by SpatialHashGrid::WalkOrder.
//
// Use: Begin(), Add(box, id, tags) for each item, Finish(), then ForEachPair.
#include "engine/physics/SpatialHashGrid.h"

#include <cstdint>
#include <vector>

namespace engine
{

class AxisSweep
{
  public:
    void Begin();
    void Add(const GridBox& box, uint32_t id, uint8_t tags = 1);
    void Finish();

    // Calls visit(firstId, secondId) once for each pair of items whose boxes
    // touch and whose tags together include a bit of `anyTags`; the first id
    // is the one added first.
    template <class Visit> void ForEachPair(uint8_t anyTags, Visit&& visit) const
    {
        const size_t n = sorted_.size();
        for (size_t a = 0; a < n; ++a)
        {
            const Item& x = sorted_[a];
            for (size_t b = a + 1; b < n && sorted_[b].box.minX <= x.box.maxX; ++b)
            {
                const Item& y = sorted_[b];
                if (((x.tags | y.tags) & anyTags) != 0 && x.box.Touches(y.box))
                {
                    if (x.order < y.order)
                    {
                        visit(x.id, y.id);
                    }
                    else
                    {
                        visit(y.id, x.id);
                    }
                }
            }
        }
    }

    size_t Size() const { return sorted_.size(); }

  private:
    struct Item
    {
        GridBox box;
        uint32_t id;
        uint32_t order; // position in the Add sequence
        uint8_t tags;
    };

    std::vector<Item> added_;    // this build, in Add order
    std::vector<Item> sorted_;   // by box.minX
    std::vector<uint32_t> rank_; // the last build's sorted order, as Add positions
};

} // namespace engine
