#include "engine/physics/AxisSweep.h"
#include "engine/physics/SpatialHashGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace engine;

namespace
{

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

struct Field
{
    std::vector<GridBox> boxes;
    std::vector<uint8_t> tags;
    std::vector<uint8_t> groups;
};

// Mixed sizes (a few level-wide), negative coordinates, three tag values and
// four groups.
Field MakeField(std::mt19937& random, int count)
{
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Field field;
    for (int i = 0; i < count; ++i)
    {
        const float size = i % 97 == 0 ? 70.0f * unit(random) : (i % 10 == 0 ? 5.0f : 0.9f) * unit(random);
        const float x = place(random);
        const float z = place(random);
        field.boxes.push_back({x, z, x + size * (0.5f + unit(random)), z + size});
        field.tags.push_back(static_cast<uint8_t>(i % 3));
        field.groups.push_back(static_cast<uint8_t>((i / 3) % 4));
    }
    return field;
}

// Groups 0 and 1 meet each other and themselves, 2 meets only 3, 3 only 2.
bool GroupsMeet(uint8_t g, uint8_t h)
{
    return (g < 2 && h < 2) || (g == 2 && h == 3);
}

Pairs BruteForce(const Field& field, uint8_t wanted, uint32_t idBase)
{
    Pairs expected;
    for (size_t i = 0; i < field.boxes.size(); ++i)
    {
        for (size_t j = i + 1; j < field.boxes.size(); ++j)
        {
            const uint8_t g = std::min(field.groups[i], field.groups[j]);
            const uint8_t h = std::max(field.groups[i], field.groups[j]);
            if (((field.tags[i] | field.tags[j]) & wanted) && GroupsMeet(g, h) &&
                field.boxes[i].Touches(field.boxes[j]))
            {
                expected.emplace_back(idBase + static_cast<uint32_t>(i), idBase + static_cast<uint32_t>(j));
            }
        }
    }
    return expected;
}

Pairs Sweep(AxisSweep& sweep, const Field& field, uint8_t wanted, uint32_t idBase)
{
    sweep.Begin();
    for (size_t i = 0; i < field.boxes.size(); ++i)
    {
        sweep.Add(field.boxes[i], idBase + static_cast<uint32_t>(i), field.tags[i], field.groups[i]);
    }
    sweep.Finish();
    Pairs found;
    sweep.ForEachPair(wanted, GroupsMeet, [&](uint32_t a, uint32_t b) { found.emplace_back(a, b); });
    return found;
}

// One sweep built again and again, as the physics step does: its sort starts
// from the last build's order, which must never leave a pair out whatever
// happened in between.
TEST(AxisSweepTest, EveryBuildFindsWhatBruteForceFindsExactlyOnce)
{
    enum class Change
    {
        SmallMoves, // the usual step: the old order is nearly right
        Shuffle,    // the old order is useless: the sort gives up and starts over
        Removal,    // one fewer item: the old order does not fit at all
        SwapIds,    // same count, items in other Add positions
    };
    std::mt19937 random(777);
    std::uniform_real_distribution<float> nudge(-0.3f, 0.3f);
    Field field = MakeField(random, 1200);
    AxisSweep sweep;
    for (const Change change : {Change::SmallMoves, Change::SmallMoves, Change::Shuffle, Change::SmallMoves,
                                Change::Removal, Change::SwapIds, Change::SmallMoves})
    {
        switch (change)
        {
        case Change::SmallMoves:
            for (GridBox& box : field.boxes)
            {
                const float dx = nudge(random);
                const float dz = nudge(random);
                box = {box.minX + dx, box.minZ + dz, box.maxX + dx, box.maxZ + dz};
            }
            break;
        case Change::Shuffle:
            field = MakeField(random, 1200);
            break;
        case Change::Removal:
            field.boxes.erase(field.boxes.begin() + 17);
            field.tags.erase(field.tags.begin() + 17);
            field.groups.erase(field.groups.begin() + 17);
            break;
        case Change::SwapIds:
            std::swap(field.boxes[3], field.boxes[900]);
            std::swap(field.boxes[40], field.boxes[41]);
            break;
        }
        for (uint8_t wanted : {uint8_t{1}, uint8_t{2}, uint8_t{3}})
        {
            // Ids differ from Add positions, to catch one mistaken for the other.
            const Pairs expected = BruteForce(field, wanted, 5000);
            ASSERT_GT(expected.size(), 100u);
            Pairs found = Sweep(sweep, field, wanted, 5000);
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "change " << static_cast<int>(change) << ", tags " << int(wanted)
                                       << " (pairs come first-added first, each once)";
        }
    }
}

TEST(AxisSweepTest, BoxesThatOnlyTouchAtAnEdgeOrCornerArePairs)
{
    const Field field{{{0, 0, 1, 1}, {1, 0, 2, 1}, {2, 1, 3, 2}, {0, 3, 1, 4}, {1.01f, 3, 2, 4}},
                      {1, 1, 1, 1, 1},
                      {0, 0, 0, 0, 0}};
    AxisSweep sweep;
    Pairs found = Sweep(sweep, field, 1, 0);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (Pairs{{0, 1}, {1, 2}}));
}

// The grid's own walk, and the same pairs sorted by WalkOrder after only a
// layout: the same sequence, pair for pair, at several cell sizes including
// ones that send the large boxes to the oversized list.
TEST(SpatialHashGridTest, WalkOrderSortsPairsAsTheWalkVisitsThem)
{
    std::mt19937 random(4242);
    const Field field = MakeField(random, 900);
    for (float cellSize : {0.0f, 0.4f, 3.0f})
    {
        SpatialHashGrid grid;
        grid.Begin(cellSize);
        for (size_t i = 0; i < field.boxes.size(); ++i)
        {
            grid.Add(field.boxes[i], static_cast<uint32_t>(i), field.tags[i]);
        }
        grid.Finish();
        if (cellSize == 0.4f)
        {
            ASSERT_GT(grid.OversizedCount(), 0u);
        }
        Pairs walked;
        grid.ForEachPair(3, [&](uint32_t a, uint32_t b) { walked.emplace_back(a, b); });
        ASSERT_GT(walked.size(), 100u);

        SpatialHashGrid laidOut;
        laidOut.Begin(cellSize);
        for (size_t i = 0; i < field.boxes.size(); ++i)
        {
            laidOut.Add(field.boxes[i], static_cast<uint32_t>(i), field.tags[i]);
        }
        laidOut.Layout();
        Pairs sorted = walked;
        std::shuffle(sorted.begin(), sorted.end(), random);
        std::sort(sorted.begin(), sorted.end(),
                  [&](const auto& x, const auto& y)
                  { return laidOut.WalkOrder(x.first, x.second) < laidOut.WalkOrder(y.first, y.second); });
        EXPECT_EQ(sorted, walked) << "cell size " << cellSize;
    }
}

} // namespace
