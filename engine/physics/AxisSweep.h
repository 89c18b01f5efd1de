#pragma once
// Broadphase for the few hundred colliders a match holds: boxes on the ground
// plane sorted by their left edge, each compared only with those that start
// before it ends. The sort starts from the last build's order, which stays
// nearly right from one step to the next since things move a little at a
// time, so it costs about one comparison per item; a crowd shuffled beyond
// that falls back to a full sort.
//
// Items come in groups (a layer, and whether the item can start a pair at
// all) and only groups the caller says meet are swept against each other:
// most boxes that touch in a match are a sense range over colliders its layer
// ignores, or two walls, and those are never looked at.
//
// It finds the same pairs as SpatialHashGrid::ForEachPair would among the
// groups that meet (every pair whose boxes touch, with the same tag filter,
// first-added first) but in its own order; a caller that needs the grid's
// order sorts by SpatialHashGrid::WalkOrder.
//
// Use: Begin(), Add(box, id, tags, group) for each item, Finish(), then ForEachPair.
#include "engine/physics/SpatialHashGrid.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace engine
{

class AxisSweep
{
  public:
    static constexpr int kGroupCount = 64;

    void Begin();
    void Add(const GridBox& box, uint32_t id, uint8_t tags = 1, uint8_t group = 0)
    {
        assert(group < kGroupCount && "sweep groups are below kGroupCount");
        added_.push_back(Item{box, id, static_cast<uint32_t>(added_.size()), tags, group});
    }
    void Finish();

    // Calls visit(firstId, secondId) once for each pair of items whose boxes
    // touch, whose tags together include a bit of `anyTags` and whose groups
    // meet (groupsMeet(g, h) with g <= h; a group with itself included); the
    // first id is the one added first.
    template <class Meets, class Visit>
    void ForEachPair(uint8_t anyTags, Meets&& groupsMeet, Visit&& visit) const
    {
        for (size_t p = 0; p < present_.size(); ++p)
        {
            const uint8_t g = present_[p];
            if (groupsMeet(g, g))
            {
                SweepWithin(g, anyTags, visit);
            }
            for (size_t q = p + 1; q < present_.size(); ++q)
            {
                const uint8_t h = present_[q];
                if (groupsMeet(g, h))
                {
                    SweepAcross(g, h, anyTags, visit);
                }
            }
        }
    }

    // visit(box, id, tags) for each item, in Add order.
    template <class Visit> void ForEachAdded(Visit&& visit) const
    {
        for (const Item& item : added_)
        {
            visit(item.box, item.id, item.tags);
        }
    }

    size_t Size() const { return added_.size(); }

  private:
    struct Item
    {
        GridBox box;
        uint32_t id;
        uint32_t order; // position in the Add sequence
        uint8_t tags;
        uint8_t group;
    };

    template <class Visit> static void Report(const Item& x, const Item& y, uint8_t anyTags, Visit& visit)
    {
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

    template <class Visit> void SweepWithin(uint8_t g, uint8_t anyTags, Visit& visit) const
    {
        const uint32_t end = groupStart_[g + 1];
        for (uint32_t a = groupStart_[g]; a < end; ++a)
        {
            const Item& x = grouped_[a];
            for (uint32_t b = a + 1; b < end && grouped_[b].box.minX <= x.box.maxX; ++b)
            {
                Report(x, grouped_[b], anyTags, visit);
            }
        }
    }

    // Two sorted lists merged by left edge: whichever item starts first is
    // compared with the other list's items that start before it ends.
    template <class Visit> void SweepAcross(uint8_t g, uint8_t h, uint8_t anyTags, Visit& visit) const
    {
        uint32_t i = groupStart_[g];
        uint32_t j = groupStart_[h];
        const uint32_t endI = groupStart_[g + 1];
        const uint32_t endJ = groupStart_[h + 1];
        while (i < endI && j < endJ)
        {
            if (grouped_[i].box.minX <= grouped_[j].box.minX)
            {
                const Item& x = grouped_[i];
                for (uint32_t k = j; k < endJ && grouped_[k].box.minX <= x.box.maxX; ++k)
                {
                    Report(x, grouped_[k], anyTags, visit);
                }
                ++i;
            }
            else
            {
                const Item& y = grouped_[j];
                for (uint32_t k = i; k < endI && grouped_[k].box.minX <= y.box.maxX; ++k)
                {
                    Report(grouped_[k], y, anyTags, visit);
                }
                ++j;
            }
        }
    }

    struct Key
    {
        float minX;
        uint32_t order;
    };

    std::vector<Item> added_;   // this build, in Add order
    std::vector<Key> keys_;     // by minX; kept as the next build's first guess
    std::vector<Item> grouped_; // by group, each by box.minX
    uint32_t groupStart_[kGroupCount + 1] = {};
    std::vector<uint8_t> present_; // groups with items, ascending
};

} // namespace engine
