/*
 * Checks the values the store derives from the total star count: the current level, its floor, the
 * next level's count, the stars above the floor and the levels whose reward is due. Each test
 * writes a configuration with its own star counts, creates a store on it and changes the total.
 * The tests cover the values themselves, the order in which changes are published, and how marks
 * behave during a walk over the due levels and after a reload.
 */
#include "game/progress/GameStateService.h"

#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace game::test
{
namespace
{

// Only the star counts differ between levels; the reward is a fixed single coin, as no test here
// grants it. For 0 and 10 the array holds two objects joined by a comma, and an empty list gives
// an empty array.
std::string ConfigWithLevels(const std::vector<int>& starCounts)
{
    std::string levels;
    for (int count : starCounts)
    {
        if (!levels.empty())
        {
            levels += ",";
        }
        levels +=
            R"({"StarCount":)" + std::to_string(count) + R"(,"Reward":{"RewardType":"coins","Count":1}})";
    }
    return R"({"MaxEnergy":10,"StarRoadLevels":[)" + levels + "]}";
}

struct Snapshot
{
    std::int32_t current, floor, next, stars;
    std::vector<std::int32_t> due;
    bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by name in the namespace of Snapshot and uses it for failure messages.
void PrintTo(const Snapshot& s, std::ostream* out)
{
    *out << "{current " << s.current << ", floor " << s.floor << ", next " << s.next << ", stars " << s.stars
         << ", due " << testing::PrintToString(s.due) << "}";
}

// The values must stay in the order of Snapshot's fields, since four of them share a type and a
// swap would compile.
Snapshot Take(const GameStateService& store)
{
    return {store.StarRoadCurrentLevel().Value(), store.StarRoadCurrentLevelFloor().Value(),
            store.StarRoadNextLevelStarsCount().Value(), store.StarRoadStarCount().Value(), DueLevels(store)};
}

// With levels at 0, 10 and 25, a total of 12 reaches two: the floor is 10, the next count 25, and
// 12 - 10 leaves 2 stars. With 0, 20 and 10 the same total reaches index 2 but not index 1, so the
// level is 3 while only 0 and 2 are due. In the last case subtracting a floor of -10 from the
// largest integer would overflow, and the result stays at the maximum.
TEST(StarRoadTest, DerivedValuesFollowTheStarTotal)
{
    struct Case
    {
        std::vector<int> levels;
        std::int32_t total;
        Snapshot expected;
    };
    const Case cases[] = {
        {{0, 10, 25}, -3, {0, 0, 0, -3, {}}},
        {{0, 10, 25}, 0, {1, 0, 10, 0, {0}}},
        {{0, 10, 25}, 12, {2, 10, 25, 2, {0, 1}}},
        // Every level reached: the next count is one past the floor, so the lobby's span stays 1.
        {{0, 10, 25}, 25, {3, 25, 26, 0, {0, 1, 2}}},
        {{0, 10, 25}, 40, {3, 25, 26, 15, {0, 1, 2}}},
        // Star counts that do not rise: the greatest reached index decides.
        {{0, 20, 10}, 12, {3, 10, 11, 2, {0, 2}}},
        {{}, 50, {0, 0, 1, 50, {}}},
        {{5}, INT32_MIN, {0, 0, 5, INT32_MIN, {}}},
        {{-10}, INT32_MAX, {1, -10, -9, INT32_MAX, {0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.levels) + " total " + std::to_string(c.total));
        // Loaded from the stored document ...
        TestDevice device(ConfigWithLevels(c.levels));
        // Each case runs twice, since a total read from storage and one set on a live store must
        // lead to the same values.
        device.Prefs().SetString(GameStateService::ProgressKey,
                                 R"({"TotalStarCount":)" + std::to_string(c.total) + "}");
        auto world = device.NewWorld();
        GameStateService& loaded = CreateStore(*world);
        EXPECT_EQ(Take(loaded), c.expected);

        // ... and set while the scene runs.
        TestDevice fresh(ConfigWithLevels(c.levels));
        auto other = fresh.NewWorld();
        GameStateService& live = CreateStore(*other);
        live.TotalStarCount().Set(c.total);
        EXPECT_EQ(Take(live), c.expected);
    }
}

TEST(StarRoadTest, OnlyChangedValuesPublishAndTheStarCountReadsTheNewFloor)
{
    TestDevice device(ConfigWithLevels({0, 10, 25}));
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    store.TotalStarCount().Set(8);

    std::vector<std::string> heard;
    auto watch = [&](const engine::ReadOnlyValue<std::int32_t>& value, std::string name)
    {
        return value.Subscribe([&heard, name](const std::int32_t& v)
                               { heard.push_back(name + "=" + std::to_string(v)); });
    };
    auto a = watch(store.StarRoadCurrentLevel(), "current");
    auto b = watch(store.StarRoadCurrentLevelFloor(), "floor");
    auto c = watch(store.StarRoadNextLevelStarsCount(), "next");
    // This listener reads the floor inside its own callback, which shows that a star count is
    // never announced while the old floor is still in place.
    auto d = store.StarRoadStarCount().Subscribe(
        [&](const std::int32_t& v)
        {
            heard.push_back("stars=" + std::to_string(v) + " floor " +
                            std::to_string(store.StarRoadCurrentLevelFloor().Value()));
        });
    // Drops anything recorded while subscribing, so that only the next change is compared.
    heard.clear();

    store.TotalStarCount().Set(18);
    // The floor and the next count follow the current level, so they are up to date before anyone
    // outside hears of the new level.
    EXPECT_EQ(heard, (std::vector<std::string>{"floor=10", "next=25", "current=2"}))
        << "8 over floor 0 and 18 over floor 10 are both 8: the star count stays quiet";

    heard.clear();
    // The step from 18 to 26 moves the floor to 25 and the star count from 8 to 1, so all four
    // values change and the stars come last.
    store.TotalStarCount().Set(26);
    EXPECT_EQ(heard, (std::vector<std::string>{"floor=25", "next=26", "current=3", "stars=1 floor 25"}));

    heard.clear();
    // Still the same level, so the only change is from 1 star to 2.
    store.TotalStarCount().Set(27);
    EXPECT_EQ(heard, (std::vector<std::string>{"stars=2 floor 25"}));
}

// At the start only levels 0 and 1 are due. Raising the total to 45 during the walk makes 2 and 3
// reachable, but 3 is marked before the walk gets there and is passed over.
TEST(StarRoadTest, TheWalkTestsEachLevelWhenItGetsThere)
{
    TestDevice device(ConfigWithLevels({0, 10, 25, 40}));
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    store.TotalStarCount().Set(12);

    std::vector<std::int32_t> walked;
    for (std::int32_t level : store.GetStarRoadNotRewardedLevels())
    {
        walked.push_back(level);
        store.MarkStarRoadRewardAsReceived(level);
        if (level == 0)
        {
            // Reached while walking: level 2 joins, level 3 is granted elsewhere meanwhile.
            store.TotalStarCount().Set(45);
            store.MarkStarRoadRewardAsReceived(3);
        }
    }
    EXPECT_EQ(walked, (std::vector<std::int32_t>{0, 1, 2}));
    // The received levels are stored in the order they were marked, not sorted.
    EXPECT_EQ(store.State().StarRoadReceivedRewards, (std::vector<std::int32_t>{0, 3, 1, 2}));
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 4);
    EXPECT_TRUE(DueLevels(store).empty());
}

TEST(StarRoadTest, GrantedLevelsStayGrantedWhenTheTotalFalls)
{
    TestDevice device(ConfigWithLevels({0, 10, 25}));
    {
        // The inner scope ends the first world before the second one loads what it saved on the
        // same device.
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);
        store.TotalStarCount().Set(12);
        store.MarkStarRoadRewardAsReceived(0);
        store.MarkStarRoadRewardAsReceived(1);
        // With 2 stars level 1 is no longer reached, yet its mark must remain and be saved.
        store.TotalStarCount().Set(2);
        EXPECT_TRUE(store.IsStarRoadLevelRewardReceived(1));
        EXPECT_FALSE(store.IsStarRoadLevelRewardReceived(2));
        store.SaveProgress();
    }
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 2);
    EXPECT_TRUE(store.IsStarRoadLevelRewardReceived(0));
    EXPECT_TRUE(store.IsStarRoadLevelRewardReceived(1));
    // Back at 12 stars both levels are reached again. Without the kept marks their rewards would
    // be due a second time.
    store.TotalStarCount().Set(12);
    EXPECT_TRUE(DueLevels(store).empty());
}

} // namespace
} // namespace game::test
