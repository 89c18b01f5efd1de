// Which layers meet, from the asset folder's layers.json: pairs the file
// leaves out are never found, everything else behaves as before.
#include "PhysicsTestTypes.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physicstest;

namespace
{

constexpr int kSense = 9;
constexpr int kHero = 10;

class LayerMeetTest : public ::testing::Test
{
  protected:
    LayerMeetTest() { RegisterPhysicsTypes(); }

    static testsupport::TempDir& Folder()
    {
        static testsupport::TempDir dir;
        static const bool written = []
        {
            dir.Write("layers.json", R"({"layers": {"Default": 0, "Sense": 9, "Hero": 10},
                                         "meets": {"Sense": ["Hero"]}})");
            return true;
        }();
        (void)written;
        return dir;
    }

    Journal journal;
    World world{WorldSettings{.assetDir = Folder().Path()}};
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>(world);
};

TEST_F(LayerMeetTest, OnlyPairsBothLayersAllowReport)
{
    struct Case
    {
        int senseLayer;
        int otherLayer;
        bool otherTrigger;
        bool meets;
    };
    const Case cases[] = {
        {kSense, kHero, false, true},  // what the listed layer asks for
        {kSense, 0, false, false},     // a body on a layer it does not list
        {kSense, kSense, true, false}, // two of its own kind
        {kSense, 0, true, false},      // another trigger on an unlisted layer
        {0, kHero, false, true},       // unlisted layers meet everything
        {0, 0, true, true},
        {kHero, kSense, true, true}, // the list works from the other side too
    };
    for (const Case& c : cases)
    {
        SceneObject& range = MakeSphere(world, "Range", {0, 0, 0}, 5.0f, true);
        range.SetLayer(c.senseLayer);
        Listen(range, journal);
        SceneObject& other = MakeSphere(world, "Other", {1, 0, 0}, 0.5f, c.otherTrigger);
        other.SetLayer(c.otherLayer);
        Listen(other, journal);
        StepOnce(world);
        const Journal expected = c.meets ? Journal{"Range enter Other", "Other enter Range"} : Journal{};
        EXPECT_EQ(Take(journal), expected) << c.senseLayer << " with " << c.otherLayer;
        EXPECT_EQ(physics.TriggerPairCount(), c.meets ? 1u : 0u) << c.senseLayer << " with " << c.otherLayer;
        world.Destroy(range);
        world.Destroy(other);
        StepOnce(world);
        Take(journal);
    }
}

TEST_F(LayerMeetTest, ALayerChangeShowsAtTheNextStep)
{
    SceneObject& range = MakeSphere(world, "Range", {0, 0, 0}, 5.0f, true);
    range.SetLayer(kSense);
    Listen(range, journal);
    SceneObject& hero = MakeSphere(world, "Hero", {1, 0, 0}, 0.5f, false);
    Listen(hero, journal);

    StepOnce(world);
    EXPECT_EQ(Take(journal), Journal{}) << "on the default layer the range cannot see it";

    hero.SetLayer(kHero);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Range enter Hero", "Hero enter Range"}));
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Range stay Hero", "Hero stay Range"}));

    // Leaving the layers the range meets is leaving it: an exit, as when walking out.
    hero.SetLayer(0);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Range exit Hero", "Hero exit Range"}));
}

TEST_F(LayerMeetTest, BodiesOnLayersThatDoNotMeetPassThroughEachOther)
{
    SceneObject& a = MakeSphere(world, "A", {0, 0, 0}, 0.5f, false, Solid::Body);
    a.SetLayer(kSense);
    SceneObject& b = MakeSphere(world, "B", {0.5f, 0, 0}, 0.5f, false, Solid::Body);
    StepOnce(world);
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(b.GetTransform().Position(), glm::vec3(0.5f, 0, 0));

    b.SetLayer(kHero);
    StepOnce(world);
    EXPECT_GT(glm::distance(a.GetTransform().Position(), b.GetTransform().Position()), 0.99f)
        << "bodies whose layers meet push apart";
}

} // namespace
