/*
 * Checks when observable values, derived values, lists and event streams call their subscribers,
 * in which order, and for how long. Callbacks append to local vectors or bump counters captured by
 * reference, and the assertions compare that record with the calls expected so far. Values and
 * derived values call back once inside Subscribe, while lists and streams replay nothing, so tests
 * often clear the record before the step they measure. Handles are declared after the locals their
 * callbacks capture, so they are destroyed first and no callback can reach a dead local.
 */
#include "engine/core/DerivedValue.h"
#include "engine/core/EventStream.h"
#include "engine/core/ObservableList.h"
#include "engine/core/ObservableValue.h"
#include "engine/core/SubscriptionBag.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
namespace
{

// Stands in for the scene's weak handles: comparable with == only.
struct Handle
{
    int slot = 0;
    int generation = 0;
    bool operator==(const Handle&) const = default;
};

using Clock = std::chrono::system_clock;
using OptionalTime = std::optional<Clock::time_point>;

// Two distinct values per type.
template <class T> struct Samples;
template <> struct Samples<int>
{
    static int First() { return 7; }
    static int Second() { return -3; }
};
template <> struct Samples<int64_t>
{
    // Both samples need more than 32 bits and differ by one, so narrowing to int would change them
    // and rounding to float would make them equal.
    static int64_t First() { return int64_t{1} << 40; }
    static int64_t Second() { return (int64_t{1} << 40) + 1; }
};
template <> struct Samples<float>
{
    static float First() { return 0.5f; }
    static float Second() { return 0.25f; }
};
template <> struct Samples<bool>
{
    static bool First() { return false; }
    static bool Second() { return true; }
};
template <> struct Samples<std::string>
{
    // The typed test goes from this string to the short one and back, so the stored text shrinks
    // and grows again across the small-buffer limit.
    static std::string First() { return "a fairly long string that does not fit the small buffer"; }
    static std::string Second() { return "short"; }
};
template <> struct Samples<OptionalTime>
{
    static OptionalTime First() { return std::nullopt; }
    static OptionalTime Second() { return Clock::time_point(std::chrono::seconds(1700000000)); }
};
template <> struct Samples<Handle>
{
    // The samples share a slot, so a change must be noticed from the generation alone.
    static Handle First() { return Handle{3, 1}; }
    static Handle Second() { return Handle{3, 2}; }
};

template <class T> class ObservableValueOf : public ::testing::Test
{
};
using ValueTypes = ::testing::Types<int, int64_t, float, bool, std::string, OptionalTime, Handle>;
TYPED_TEST_SUITE(ObservableValueOf, ValueTypes);

// Counting the constructor, the value is given first, first, second, second, first. That makes
// three deliveries: the one at subscription, then second, then first again.
TYPED_TEST(ObservableValueOf, HandsCurrentValueOnSubscribeAndNotifiesOnlyOnChange)
{
    using T = TypeParam;
    const T first = Samples<T>::First();
    const T second = Samples<T>::Second();
    ObservableValue<T> value(first);
    std::vector<T> seen;
    auto sub = value.Subscribe([&](const T& v) { seen.push_back(v); });
    ASSERT_EQ(seen.size(), 1u) << "the current value arrives inside Subscribe";
    EXPECT_TRUE(seen[0] == first);

    value.Set(first);
    EXPECT_EQ(seen.size(), 1u) << "setting an equal value is silent";

    value.Set(second);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1] == second);
    EXPECT_TRUE(value.Value() == second);

    value.Set(second);
    EXPECT_EQ(seen.size(), 2u);

    // The comparison is with the current value only, so going back to an earlier value notifies
    // again.
    value.Set(first);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[2] == first);
}

TEST(ObservableValue, SubscribersRunInSubscriptionOrder)
{
    ObservableValue<int> value(0);
    std::vector<std::string> calls;
    auto a = value.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = value.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto c = value.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    calls.clear();
    value.Set(1);
    b.Dispose();
    value.Set(2);
    // The newcomer gets the current 2 at once, so d2 falls between c2 and a3, and it runs last
    // from then on.
    auto d = value.Subscribe([&](int v) { calls.push_back("d" + std::to_string(v)); });
    value.Set(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "d2", "a3", "c3", "d3"}));
}

TEST(Subscription, EndsWithItsHandleAndIsSafeInAnyOrder)
{
    int calls = 0;
    auto value = std::make_unique<ObservableValue<int>>(0);
    {
        auto scoped = value->Subscribe([&](int) { ++calls; });
        EXPECT_TRUE(scoped.IsActive());
    }
    calls = 0;
    value->Set(1);
    EXPECT_EQ(calls, 0) << "a destroyed handle ends the subscription";

    auto kept = value->Subscribe([&](int) { ++calls; });
    // The move hands over the subscription without ending it or calling back again. Reading kept
    // afterwards is deliberate: a moved-from handle must report itself inactive.
    Subscription moved = std::move(kept);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_TRUE(moved.IsActive());
    value->Set(2);
    EXPECT_EQ(calls, 2) << "subscribe call plus one change, through the moved-to handle";

    moved.Dispose();
    moved.Dispose();
    EXPECT_FALSE(moved.IsActive());
    value->Set(3);
    EXPECT_EQ(calls, 2);

    auto outlives = value->Subscribe([&](int) { ++calls; });
    // The handle now outlives its value, so IsActive has to answer without touching the destroyed
    // object.
    value.reset();
    EXPECT_FALSE(outlives.IsActive());
    outlives.Dispose(); // the value is gone: nothing to do, nothing to touch
    Subscription empty;
    empty.Dispose();
}

TEST(Subscription, MoveAssignEndsThePreviousSubscription)
{
    ObservableValue<int> value(0);
    int first = 0;
    int second = 0;
    auto sub = value.Subscribe([&](int) { ++first; });
    // The right-hand side subscribes before the assignment drops the old handle. first therefore
    // stays at its subscribe-time call, while second counts that call plus the change to 1, which
    // makes 2.
    sub = value.Subscribe([&](int) { ++second; });
    value.Set(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(value.SubscriberCount(), 1u);
}

TEST(Subscription, DisposeReleasesTheCallbackAtOnce)
{
    // Captures often keep things alive (shared state, other handles); a dispose must let them go.
    ObservableValue<int> value(0);
    // The count shows who owns the token: this local and the copy captured by the callback make 2.
    // It must fall to 1 while sub is still in scope, so destroying the handle cannot be what
    // releases the capture.
    auto token = std::make_shared<int>(0);
    auto sub = value.Subscribe([token](int) {});
    EXPECT_EQ(token.use_count(), 2);
    sub.Dispose();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(value.SubscriberCount(), 0u);
}

TEST(SubscriptionBag, EndsEverythingItHoldsOnClearAndDestruction)
{
    ObservableValue<int> health(10);
    EventStream<> clicked;
    int calls = 0;
    {
        SubscriptionBag bag;
        bag.Add(health.Subscribe([&](int) { ++calls; }));
        bag.Add(clicked.Subscribe([&] { ++calls; }));
        EXPECT_EQ(bag.Count(), 2u);
        bag.Clear();
        EXPECT_TRUE(bag.IsEmpty());
        health.Set(9);
        clicked.Publish();
        EXPECT_EQ(calls, 1) << "only the subscribe-time call";

        // Filling the bag again after Clear shows that it stays usable; this time the closing
        // brace ends both subscriptions.
        bag.Add(health.Subscribe([&](int) { ++calls; }));
        bag.Add(clicked.Subscribe([&] { ++calls; }));
    }
    calls = 0;
    health.Set(8);
    clicked.Publish();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(health.SubscriberCount(), 0u);
    EXPECT_EQ(clicked.SubscriberCount(), 0u);
}

TEST(DerivedValue, NotifiesOnlyWhenItsOwnValueChanges)
{
    ObservableValue<int> health(1);
    int computes = 0;
    // The first argument computes the result and the rest name the sources to watch. The function
    // reads health through a reference, so health has to outlive any recompute.
    DerivedValue<bool> alive(
        [&]
        {
            ++computes;
            return health.Value() > 0;
        },
        health);
    EXPECT_EQ(computes, 1) << "computed once on construction";
    std::vector<bool> seen;
    auto sub = alive.Subscribe([&](bool v) { seen.push_back(v); });
    EXPECT_EQ(seen, std::vector<bool>{true});

    health.Set(2);
    EXPECT_EQ(computes, 2) << "a source change recomputes";
    EXPECT_EQ(seen, std::vector<bool>{true}) << "but 1 -> 2 leaves alive unchanged";
    // -1 turns the result false, -5 keeps it false and stays silent, and 4 turns it true again, so
    // three sets add two notifications.
    health.Set(-1);
    health.Set(-5);
    health.Set(4);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST(DerivedValue, CombinesSeveralSourcesOfDifferentTypes)
{
    ObservableValue<int> coins(3);
    ObservableValue<float> multiplier(2.0f);
    ObservableValue<std::string> label("Gold");
    int computes = 0;
    DerivedValue<std::string> text(
        [&]
        {
            ++computes;
            return label.Value() + ": " +
                   std::to_string(static_cast<int>(coins.Value() * multiplier.Value()));
        },
        coins, multiplier, label);
    EXPECT_EQ(computes, 1) << "construction computes once, not once per source";
    EXPECT_EQ(text.Value(), "Gold: 6");

    std::vector<std::string> seen;
    auto sub = text.Subscribe([&](const std::string& v) { seen.push_back(v); });
    // Coins 5 at multiplier 2.0 gives 10, multiplier 1.0 gives 5, and the label then changes the
    // prefix. The last Set repeats 5 and adds nothing.
    coins.Set(5);
    multiplier.Set(1.0f);
    label.Set("Coins");
    coins.Set(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"Gold: 6", "Gold: 10", "Gold: 5", "Coins: 5"}));
}

TEST(DerivedValue, RecomputesAtItsPlaceInTheSourceOrder)
{
    ObservableValue<int> source(0);
    std::vector<std::string> calls;
    auto before = source.Subscribe([&](int v) { calls.push_back("before" + std::to_string(v)); });
    // Construction subscribes to source, which places the recompute between before and after.
    DerivedValue<int> doubled(
        [&]
        {
            calls.push_back("compute");
            return source.Value() * 2;
        },
        source);
    // This callback belongs to doubled, so it runs as part of the recompute: own2 comes before
    // after1 although it never subscribed to source itself.
    auto own = doubled.Subscribe([&](int v) { calls.push_back("own" + std::to_string(v)); });
    auto after = source.Subscribe([&](int v) { calls.push_back("after" + std::to_string(v)); });
    calls.clear();
    source.Set(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"before1", "compute", "own2", "after1"}));
}

TEST(DerivedValue, ChainsAndSurvivesEitherEndGoingFirst)
{
    auto source = std::make_unique<ObservableValue<int>>(1);
    auto plusOne = std::make_unique<DerivedValue<int>>([&] { return source->Value() + 1; }, *source);
    // Each link reads the one before it: (1 + 1) * 10 gives 20, and after Set(4), (4 + 1) * 10
    // gives 50.
    DerivedValue<int> timesTen([&] { return plusOne->Value() * 10; }, *plusOne);
    std::vector<int> seen;
    auto sub = timesTen.Subscribe([&](int v) { seen.push_back(v); });
    source->Set(4);
    EXPECT_EQ(seen, (std::vector<int>{20, 50}));

    // Middle link gone: the source no longer reaches it, and the tail keeps its last value.
    plusOne.reset();
    EXPECT_EQ(source->SubscriberCount(), 0u);
    // The function of timesTen would dereference the now null plusOne, so this step also depends
    // on the tail not recomputing.
    source->Set(6);
    EXPECT_EQ(timesTen.Value(), 50);
    source.reset();
}

TEST(ObservableList, AnnouncesAddsAndRemovalsWithTheirIndices)
{
    ObservableList<std::string> roster;
    roster.Add("before anyone listened");
    std::vector<std::string> events;
    auto added = roster.SubscribeAdded(
        [&](const std::string& item, size_t index)
        {
            // The list is already updated when subscribers run.
            EXPECT_EQ(roster[index], item);
            events.push_back("+" + item + "@" + std::to_string(index));
        });
    auto removed = roster.SubscribeRemoved(
        [&](const std::string& item, size_t index)
        {
            // By now the slot is past the end or holds the next item. The check works because the
            // roster has no two equal items side by side.
            EXPECT_TRUE(index >= roster.Count() || roster[index] != item);
            events.push_back("-" + item + "@" + std::to_string(index));
        });
    EXPECT_TRUE(events.empty()) << "existing items are not replayed";

    // Starting from one item, knight is appended at 1, mage pushes both up, and rogue goes in at 2
    // ahead of knight.
    roster.Add("knight");
    roster.Insert(0, "mage");
    roster.Insert(2, "rogue");
    ASSERT_EQ(roster.Count(), 4u);
    EXPECT_EQ(std::vector<std::string>(roster.begin(), roster.end()),
              (std::vector<std::string>{"mage", "before anyone listened", "rogue", "knight"}));

    EXPECT_TRUE(roster.Remove("rogue"));
    EXPECT_FALSE(roster.Remove("bard"));
    roster.RemoveAt(0);
    // Clear announces items from the back, so each index is still right when it is reported:
    // knight at 1, then the remaining item at 0.
    roster.Clear();
    EXPECT_TRUE(roster.IsEmpty());
    EXPECT_EQ(events, (std::vector<std::string>{"+knight@1", "+mage@0", "+rogue@2", "-rogue@2", "-mage@0",
                                                "-knight@1", "-before anyone listened@0"}));
}

TEST(EventStream, DeliversEveryPublishAndHasNoCurrentValue)
{
    EventStream<int, std::string> damaged;
    damaged.Publish(99, "before anyone listened");
    std::vector<std::string> first;
    std::vector<std::string> second;
    auto a = damaged.Subscribe([&](int amount, const std::string& from)
                               { first.push_back(from + std::to_string(amount)); });
    auto b = damaged.Subscribe([&](int amount, const std::string& from)
                               { second.push_back(from + std::to_string(amount)); });
    EXPECT_TRUE(first.empty()) << "subscribing replays nothing";
    damaged.Publish(5, "slime");
    damaged.Publish(5, "slime");
    EXPECT_EQ(first, (std::vector<std::string>{"slime5", "slime5"})) << "equal events are still events";
    EXPECT_EQ(second, first);

    EventStream<> clicked;
    int clicks = 0;
    auto c = clicked.Subscribe([&] { ++clicks; });
    clicked.Publish();
    clicked.Publish();
    EXPECT_EQ(clicks, 2);
}

} // namespace
} // namespace engine
