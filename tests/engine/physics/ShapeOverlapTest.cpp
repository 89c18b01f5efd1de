/*
 * Checks the shape tests and the spatial grid that collision finding rests on. The shape half runs
 * tables of hand-worked cases through ShapesOverlap and PenetrationXZ, giving either a yes or no
 * or a push direction and depth. The grid half fills a SpatialHashGrid through Begin, Add and
 * Finish, then compares Query and ForEachPair with plain loops over the same boxes, where
 * GridBox::Touches decides what counts as a hit.
 */
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/SpatialHashGrid.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace engine;

namespace
{

// The axis is normalized here, so it may have any length except zero.
glm::mat3 Turn(float degrees, glm::vec3 axis)
{
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

struct OverlapCase
{
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlap;
};

TEST(ShapeOverlapTest, TableOfShapePairs)
{
    const WorldShape unitBox = WorldShape::Box({0, 0, 0}, glm::vec3(0.5f));
    // Reaches add up along the separating direction. The turned box has its long axis along +X+Z:
    // (0.6, 0, 0.6) lies 0.849 along it, within 2.0, while (0.6, 0, -0.6) lies 0.849 along the
    // short axis, beyond 0.2 + 0.1. Turning the wrong way would swap those two results. Diamond
    // against face meets below 0.5 + 0.707 = 1.207, so 1.22 is apart and 1.19 is not; the two
    // ridges meet below 1.414, between 1.44 and 1.39.
    const OverlapCase cases[] = {
        {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.5f, 0, 0}, 1), false},
        {"spheres touching are apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1),
         false},
        {"spheres overlapping", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({1.9f, 0, 0}, 1), true},
        {"sphere near box face", WorldShape::Sphere({1.0f, 0, 0}, 0.49f), unitBox, false},
        {"sphere into box face", WorldShape::Sphere({1.0f, 0, 0}, 0.51f), unitBox, true},
        // Corner at (0.5, 0.5, 0.5), 0.866 from the centre.
        {"sphere off box corner", WorldShape::Sphere({1, 1, 1}, 0.85f), unitBox, false},
        {"sphere on box corner", WorldShape::Sphere({1, 1, 1}, 0.88f), unitBox, true},
        {"point inside box", WorldShape::Sphere({0.2f, 0.1f, -0.3f}, 0.0f), unitBox, true},
        {"sphere inside turned box", WorldShape::Sphere({0.6f, 0, 0.6f}, 0.1f),
         WorldShape::Box({0, 0, 0}, glm::vec3(0.2f, 0.5f, 2.0f), Turn(45, {0, 1, 0})), true},
        {"sphere beside turned box", WorldShape::Sphere({0.6f, 0, -0.6f}, 0.1f),
         WorldShape::Box({0, 0, 0}, glm::vec3(0.2f, 0.5f, 2.0f), Turn(45, {0, 1, 0})), false},
        {"boxes apart on x", unitBox, WorldShape::Box({1.01f, 0, 0}, glm::vec3(0.5f)), false},
        {"boxes overlapping", unitBox, WorldShape::Box({0.99f, 0.3f, 0}, glm::vec3(0.5f)), true},
        // A diamond's corner reaches 0.707 from its centre.
        {"diamond corner short of face", unitBox,
         WorldShape::Box({1.22f, 0, 0}, glm::vec3(0.5f), Turn(45, {0, 1, 0})), false},
        {"diamond corner into face", unitBox,
         WorldShape::Box({1.19f, 0, 0}, glm::vec3(0.5f), Turn(45, {0, 1, 0})), true},
        // Two ridges crossing at right angles, one above the other: only the
        // edge/edge axis (Y = Z x X) separates them.
        {"crossed ridges apart", WorldShape::Box({0, 0, 0}, glm::vec3(0.5f), Turn(45, {0, 0, 1})),
         WorldShape::Box({0, 1.44f, 0}, glm::vec3(0.5f), Turn(45, {1, 0, 0})), false},
        {"crossed ridges touching", WorldShape::Box({0, 0, 0}, glm::vec3(0.5f), Turn(45, {0, 0, 1})),
         WorldShape::Box({0, 1.39f, 0}, glm::vec3(0.5f), Turn(45, {1, 0, 0})), true},
    };
    for (const OverlapCase& c : cases)
    {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        // Overlap has no direction, so mixed sphere and box pairs must agree in both argument
        // orders.
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

struct PushCase
{
    const char* name;
    WorldShape a;
    WorldShape b;
    // The second component holds world Z, so normal.y in the checks below is not a height.
    glm::vec2 normal; // from a to b, XZ
    // How far the shapes must move apart along the normal to be clear of each other.
    float depth;
};

TEST(ShapeOverlapTest, PenetrationIsHorizontalAndPointsFromAToB)
{
    const WorldShape wall = WorldShape::Box({0, 0, 0}, glm::vec3(0.5f, 1.0f, 5.0f));
    // At different heights, radii summing to 1 and 0.6 of height need sqrt(1 - 0.36) = 0.8 in XZ;
    // the centres are 0.5 apart, leaving 0.3. The centre inside the wall is 0.2 from the face at x
    // = 0.5 and needs its radius of 0.5 as well, hence 0.7. It leaves towards +X, yet the normal
    // is -X because it points from the sphere to the wall.
    const PushCase cases[] = {
        {"spheres side by side",
         WorldShape::Sphere({0, 0, 0}, 0.5f),
         WorldShape::Sphere({0.6f, 0, 0}, 0.5f),
         {1, 0},
         0.4f},
        {"spheres on a diagonal",
         WorldShape::Sphere({0, 0, 0}, 1),
         WorldShape::Sphere({0.6f, 0, 0.8f}, 1),
         {0.6f, 0.8f},
         1.0f},
        // 0.6 apart vertically: they must be 0.8 apart in XZ.
        {"spheres at different heights",
         WorldShape::Sphere({0, 0.6f, 0}, 0.5f),
         WorldShape::Sphere({0.5f, 0, 0}, 0.5f),
         {1, 0},
         0.3f},
        {"sphere against wall face", WorldShape::Sphere({0.9f, 0, 1}, 0.5f), wall, {-1, 0}, 0.1f},
        {"sphere centre inside wall leaves by nearest side",
         WorldShape::Sphere({0.3f, 0, 1}, 0.5f),
         wall,
         {-1, 0},
         0.7f},
        {"wall against sphere", wall, WorldShape::Sphere({-0.9f, 0, 1}, 0.5f), {-1, 0}, 0.1f},
        {"box into wall", WorldShape::Box({-0.8f, 0, 0}, glm::vec3(0.5f)), wall, {1, 0}, 0.2f},
    };
    for (const PushCase& c : cases)
    {
        Penetration pen;
        // ASSERT rather than EXPECT: without a hit there is no normal or depth worth comparing.
        ASSERT_TRUE(PenetrationXZ(c.a, c.b, pen)) << c.name;
        EXPECT_NEAR(pen.normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(pen.normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(pen.depth, c.depth, 1e-5f) << c.name;
    }
    Penetration untouched;
    // The wall's top is at y = 1, so the centre is 0.6 above it with a radius of only 0.5.
    EXPECT_FALSE(PenetrationXZ(WorldShape::Sphere({0, 1.6f, 0}, 0.5f), wall, untouched)) << "above the wall";
    EXPECT_FALSE(PenetrationXZ(WorldShape::Sphere({1.1f, 0, 0}, 0.5f), wall, untouched));
}

// The grid against a brute-force pass over the same boxes: every touching
// box exactly once, nothing else. Mixed sizes put boxes across many cells,
// a few span more than the per-item limit, and negative coordinates cross zero.
TEST(SpatialHashGridTest, QueriesMatchBruteForceExactlyOnce)
{
    // A fixed seed repeats the same boxes on each run, so a failing query can be reproduced.
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> place(-60.0f, 60.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<GridBox> boxes;
    for (int i = 0; i < 1500; ++i)
    {
        // Every 50th box may reach 80, every other 10th 6, the rest 0.8. The test for 50 comes
        // first because its multiples are multiples of 10 too.
        const float size = i % 50 == 0 ? 80.0f * unit(random) : (i % 10 == 0 ? 6.0f : 0.8f) * unit(random);
        const float x = place(random);
        const float z = place(random);
        boxes.push_back({x, z, x + size, z + size * (0.5f + unit(random))});
    }
    // The cell size may change the work done but not the answer, so one brute-force result serves
    // for all of them.
    for (float cellSize : {0.0f, 0.37f, 2.0f, 25.0f})
    {
        SpatialHashGrid grid;
        // Built twice: a rebuild must forget the first build.
        grid.Begin(cellSize);
        // This box covers the whole positive quadrant under an id no real box has, so if it
        // survived the rebuild, queries there would report it.
        grid.Add({0, 0, 1000, 1000}, 99999);
        grid.Finish();
        grid.Begin(cellSize);
        for (size_t i = 0; i < boxes.size(); ++i)
        {
            grid.Add(boxes[i], static_cast<uint32_t>(i));
        }
        grid.Finish();
        if (cellSize == 0.37f)
        {
            EXPECT_GT(grid.OversizedCount(), 0u) << "the large boxes exceed the per-item cell limit";
        }
        std::vector<uint32_t> found;
        for (int q = 0; q < 300; ++q)
        {
            const float size = (q % 3 == 0 ? 10.0f : 1.0f) * unit(random);
            const float x = place(random);
            const float z = place(random);
            const GridBox query{x, z, x + size, z + size};
            found.clear();
            grid.Query(query, [&](uint32_t id) { found.push_back(id); });
            // Sorting removes the dependence on visiting order but keeps duplicates, so a box
            // reported twice still fails the comparison. The expected list is built in ascending
            // order already.
            std::sort(found.begin(), found.end());
            std::vector<uint32_t> expected;
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                if (boxes[i].Touches(query))
                {
                    expected.push_back(static_cast<uint32_t>(i));
                }
            }
            ASSERT_EQ(found, expected) << "cell size " << cellSize << ", query " << q;
        }
    }
}

// Every touching pair once, with the tag filter, against brute force.
TEST(SpatialHashGridTest, PairWalkMatchesBruteForceExactlyOnce)
{
    std::mt19937 random(777);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<GridBox> boxes;
    std::vector<uint8_t> tags;
    for (int i = 0; i < 1200; ++i)
    {
        const float size = i % 97 == 0 ? 70.0f * unit(random) : (i % 10 == 0 ? 5.0f : 0.9f) * unit(random);
        const float x = place(random);
        const float z = place(random);
        boxes.push_back({x, z, x + size * (0.5f + unit(random)), z + size});
        // Tags are read as bits: 1 and 2 are separate bits and 0 carries none.
        tags.push_back(static_cast<uint8_t>(i % 3)); // 0, 1 or 2
    }
    for (float cellSize : {0.0f, 0.5f, 3.0f})
    {
        // Used as a mask: 3 accepts either bit and so leaves out only pairs where both tags are 0.
        for (uint8_t wanted : {uint8_t{1}, uint8_t{2}, uint8_t{3}})
        {
            SpatialHashGrid grid;
            grid.Begin(cellSize);
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                // Ids differ from positions, to catch one mistaken for the other.
                grid.Add(boxes[i], static_cast<uint32_t>(5000 + i), tags[i]);
            }
            grid.Finish();
            std::vector<std::pair<uint32_t, uint32_t>> found;
            grid.ForEachPair(wanted, [&](uint32_t a, uint32_t b) { found.emplace_back(a, b); });
            std::vector<std::pair<uint32_t, uint32_t>> expected;
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                // Starting at i + 1 skips self-pairs, puts the earlier box first and yields the
                // pairs already sorted.
                for (size_t j = i + 1; j < boxes.size(); ++j)
                {
                    // One side with a wanted bit is enough: tags 0 and 2 pass for wanted 2, but
                    // not for wanted 1.
                    if (((tags[i] | tags[j]) & wanted) && boxes[i].Touches(boxes[j]))
                    {
                        expected.emplace_back(static_cast<uint32_t>(5000 + i),
                                              static_cast<uint32_t>(5000 + j));
                    }
                }
            }
            // Guards against a comparison of two nearly empty lists passing without proving
            // anything.
            ASSERT_GT(expected.size(), 100u);
            // Only the list is sorted, not the two ids within a pair, so a pair reported
            // later-added first still fails.
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << "cell size " << cellSize << ", tags " << int(wanted)
                                       << " (pairs come first-added first, each once)";
        }
    }
}

} // namespace
