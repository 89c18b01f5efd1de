#include "../combat/CombatTestSupport.h"

#include "game/match/ChestFinder.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

class ChestFinderTest : public ::testing::Test
{
  protected:
    // The hero carries the finder and, on a child at the hero's feet, the arrow.
    ChestFinder& StageHero(Stage& stage, glm::vec3 at)
    {
        engine::SceneObject& hero = stage.Add("Hero", nullptr, at);
        engine::SceneObject& pointer = stage.Add("Arrow", &hero);
        auto& finder = hero.AddComponent<ChestFinder>();
        finder.arrow = pointer.Handle();
        arrow = pointer.Handle();
        return finder;
    }

    // A chest as the map has one: tagged, with a MortalCharacter that an opening kills.
    Dummy StageChest(Stage& stage, const std::string& name, glm::vec3 at)
    {
        Dummy chest = AddDummy(stage, name, at, 50, TargetType::Targets, 0.2f);
        chest.root->SetTag("Chest");
        chest.mortal->dontDestroyOnDeath = true;
        return chest;
    }

    // Where the arrow's forward axis points.
    glm::vec3 Facing() const { return arrow->GetTransform().Forward(); }

    static void ExpectFacing(glm::vec3 facing, glm::vec3 expected)
    {
        const glm::vec3 unit = glm::normalize(expected);
        EXPECT_NEAR(facing.x, unit.x, 1e-4f);
        EXPECT_NEAR(facing.y, unit.y, 1e-4f);
        EXPECT_NEAR(facing.z, unit.z, 1e-4f);
    }

    void Open(Dummy& chest) { chest.mortal->ApplyDamage(10000); }

    std::unique_ptr<engine::World> world = NewWorld();
    engine::Ref<engine::SceneObject> arrow;
};

// The arrow's forward axis looks from the nearest chest toward the arrow; on equal distances the
// chest the search found first wins.
TEST_F(ChestFinderTest, PointsAwayFromTheNearestClosedChestFromOneSecondOn)
{
    Stage stage(*world);
    ChestFinder& finder = StageHero(stage, {0, 0, 0});
    StageChest(stage, "Far", {6, 0, 0});
    StageChest(stage, "South", {0, 0, -3});
    StageChest(stage, "West", {-3, 0, 0});
    stage.Go();
    world->RunFor(0.9);
    EXPECT_FALSE(finder.HasFoundChests());
    ExpectFacing(Facing(), {0, 0, 1}); // unturned

    world->RunFor(0.2);
    ASSERT_TRUE(finder.HasFoundChests());
    ASSERT_EQ(finder.chests.size(), 3u);
    ExpectFacing(Facing(), {0, 0, 3}); // away from South, found before West

    // It follows the hero about.
    finder.Object().GetTransform().SetPosition({-2, 0, 0.5f});
    world->RunFrames(1);
    ExpectFacing(Facing(), {1, 0, 0.5f}); // away from West
}

TEST_F(ChestFinderTest, OpenedChestLeavesAtOnceAndTheLastRotationStays)
{
    Stage stage(*world);
    ChestFinder& finder = StageHero(stage, {0, 0, 0});
    Dummy nearChest = StageChest(stage, "Near", {2, 0, 0});
    Dummy farChest = StageChest(stage, "Far", {0, 0, 5});
    stage.Go();
    world->RunFor(1.1);
    ExpectFacing(Facing(), {-1, 0, 0});

    Open(nearChest);
    ASSERT_EQ(finder.chests.size(), 1u);
    EXPECT_EQ(finder.chests[0].Get(), farChest.root);
    world->RunFrames(1);
    ExpectFacing(Facing(), {0, 0, -1});

    Open(farChest);
    EXPECT_TRUE(finder.chests.empty());
    world->RunFrames(5);
    ExpectFacing(Facing(), {0, 0, -1});
}

// Chests already opened when the lookup runs drop out as they are subscribed, while the lookup
// is still walking what it found: every closed one is kept, in order, none skipped.
TEST_F(ChestFinderTest, LookupDropsChestsOpenedBeforeItWithoutSkippingOthers)
{
    Stage stage(*world);
    ChestFinder& finder = StageHero(stage, {0, 0, 0});
    std::vector<Dummy> chests;
    const bool opened[] = {true, true, false, true, false, false};
    for (int i = 0; i < 6; ++i)
    {
        chests.push_back(StageChest(stage, "Chest " + std::to_string(i), {static_cast<float>(i + 2), 0, 0}));
    }
    stage.Go();
    world->RunFrames(1);
    for (int i = 0; i < 6; ++i)
    {
        if (opened[i])
        {
            Open(chests[i]);
        }
    }
    world->RunFor(1.1);

    std::vector<std::string> kept;
    for (const auto& chest : finder.chests)
    {
        kept.push_back(chest->Name());
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"Chest 2", "Chest 4", "Chest 5"}));
    ExpectFacing(Facing(), {-1, 0, 0});
}

// Only what stands active and tagged at the lookup counts: a map without chests never turns the
// arrow, and chests placed or activated later are never pointed at.
TEST_F(ChestFinderTest, OnlyChestsPresentAtTheLookupCount)
{
    Stage stage(*world);
    ChestFinder& finder = StageHero(stage, {0, 0, 0});
    Dummy hidden = StageChest(stage, "Hidden", {3, 0, 0});
    engine::SceneObject& untagged = stage.Add("Crate", nullptr, {0, 0, 2});
    untagged.AddComponent<MortalCharacter>().MaxHP = 10;
    engine::SceneObject& bare = stage.Add("Bare", nullptr, {0, 0, -2});
    bare.SetTag("Chest"); // no MortalCharacter: not a chest
    stage.Go();
    hidden.root->SetActive(false);
    engine::LogCapture log;
    world->RunFor(1.1);
    ASSERT_TRUE(finder.HasFoundChests());
    EXPECT_TRUE(finder.chests.empty());
    EXPECT_EQ(log.Count("Bare is tagged \"Chest\" but has no MortalCharacter"), 1u);

    hidden.root->SetActive(true);
    Stage later(*world);
    StageChest(later, "Late", {0, 0, 4});
    later.Go();
    world->RunFor(2.0);
    EXPECT_TRUE(finder.chests.empty());
    ExpectFacing(Facing(), {0, 0, 1});
}

// The lookup's wait belongs to the finder: a finder gone before it, or a scene unloaded under
// it, ends it without a lookup on freed memory.
TEST_F(ChestFinderTest, LookupWaitEndsWithTheFinderAndItsScene)
{
    testsupport::TempDir assets;
    assets.Write("scenes/build.json", R"({"scenes": ["Field", "Lobby"]})");
    assets.Write("scenes/Field.json", R"({"objects": []})");
    assets.Write("scenes/Lobby.json", R"({"objects": []})");
    world = std::make_unique<engine::World>(engine::WorldSettings{.assetDir = assets.Path()});
    InstallGame(*world);
    ASSERT_TRUE(world->LoadScene("Field"));
    Stage stage(*world);
    ChestFinder& dropped = StageHero(stage, {0, 0, 0});
    StageHero(stage, {1, 0, 0});
    StageChest(stage, "Chest", {3, 0, 0});
    stage.Go();
    world->RunFor(0.5);
    world->Destroy(dropped.Object());
    world->RunFrames(1);
    ASSERT_TRUE(world->LoadScene("Lobby"));
    world->RunFor(1.0);
    EXPECT_TRUE(world->FindAll<ChestFinder>().empty());
}

} // namespace
