// What callbacks may do to the observable that is calling them. Run under the asan preset too: most
// faults here show up as use-after-free or iterator invalidation rather than as a wrong number.
#include "engine/core/DerivedValue.h"
#include "engine/core/EventStream.h"
#include "engine/core/ObservableList.h"
#include "engine/core/ObservableValue.h"
#include "engine/core/SubscriptionBag.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine
{
namespace
{

// Records "name:value" for every call it gets, in one shared log.
class ValueLog
{
  public:
    // The returned callback keeps a pointer to this log, so the log must stay in place and outlive
    // the subscriptions that use it. The tests declare it before them for that reason.
    std::function<void(int)> Recorder(std::string name)
    {
        return [this, name](int v) { calls.push_back(name + ":" + std::to_string(v)); };
    }
    std::vector<std::string> calls;
};

TEST(ObservableReentrancy, SubscriberDisposedDuringAPassIsNotCalledAgain)
{
    ObservableValue<int> value(0);
    ValueLog log;
    // Declared first because the callback below captures it by reference, and assigned after that
    // callback is subscribed so that it comes later in the pass.
    Subscription later;
    auto first = value.Subscribe(
        [&](int v)
        {
            log.calls.push_back("first:" + std::to_string(v));
            if (v == 1)
            {
                later.Dispose();
            }
        });
    later = value.Subscribe(log.Recorder("later"));
    // Subscribing calls back at once with the current value; clearing drops those calls and leaves
    // only what the Sets cause.
    log.calls.clear();
    value.Set(1);
    value.Set(2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first:1", "first:2"}));
    EXPECT_EQ(value.SubscriberCount(), 1u);
}

TEST(ObservableReentrancy, SubscriberMayDisposeItselfWhileRunning)
{
    ObservableValue<int> value(0);
    std::vector<std::string> seen;
    Subscription self;
    // Its use count shows whether the callback still exists: the callback's copy adds one, and the
    // count falls back to 1 when the callback is destroyed.
    auto token = std::make_shared<int>(0);
    // The capture is used after the dispose: if disposing destroyed the running callback, ASan says so.
    self = value.Subscribe(
        [&self, &seen, token, text = std::string(64, 'x')](int v)
        {
            if (v == 1)
            {
                self.Dispose();
            }
            seen.push_back(text.substr(0, 1) + std::to_string(v) + std::to_string(*token));
        });
    value.Set(1);
    value.Set(2);
    // Each entry is the first letter of the text, the value and the token's 0, so "x10" is the
    // call for value 1, completed after its own dispose. Set(2) adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"x00", "x10"}));
    EXPECT_EQ(token.use_count(), 1) << "the disposed callback is released once the pass ends";
}

TEST(ObservableReentrancy, SubscriberAddedDuringAPassGetsTheCurrentValueOnlyOnce)
{
    ObservableValue<int> value(0);
    ValueLog log;
    Subscription added;
    auto adder = value.Subscribe(
        [&](int v)
        {
            // Without this condition Set(2) would subscribe a second newcomer and replace the
            // first.
            if (v == 1)
            {
                added = value.Subscribe(log.Recorder("added"));
            }
        });
    auto tail = value.Subscribe(log.Recorder("tail"));
    log.calls.clear();
    value.Set(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"added:1", "tail:1"}))
        << "the newcomer got the value on subscribe and is not called again by the running pass";
    value.Set(2);
    // The newcomer joined after tail, so from the next pass on it is called last.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"added:1", "tail:1", "tail:2", "added:2"}));
}

TEST(ObservableReentrancy, NestedSetNotifiesAtOnceAndTheLatestValueWins)
{
    ObservableValue<int> value(0);
    ValueLog log;
    auto head = value.Subscribe(log.Recorder("head"));
    auto clamp = value.Subscribe(
        [&](int v)
        {
            log.calls.push_back("clamp:" + std::to_string(v));
            // Also ends the recursion: the nested call arrives with 10, which is not above the
            // limit, so no further Set is made.
            if (v > 10)
            {
                value.Set(10);
            }
        });
    auto tail = value.Subscribe(log.Recorder("tail"));
    log.calls.clear();
    value.Set(15);
    // The nested Set runs everyone at once with 10; tail never sees the superseded 15, nor 10 twice.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"head:15", "clamp:15", "head:10", "clamp:10", "tail:10"}));
    EXPECT_EQ(value.Value(), 10);
}

TEST(ObservableReentrancy, SetFromInsideTheSubscribeCallReachesTheNewSubscriber)
{
    ObservableValue<int> value(-4);
    ValueLog log;
    auto other = value.Subscribe(log.Recorder("other"));
    auto fixer = value.Subscribe(
        [&](int v)
        {
            log.calls.push_back("fixer:" + std::to_string(v));
            if (v < 0)
            {
                // This runs while Subscribe has not yet returned and fixer is still unassigned.
                // The nested Set can reach fixer only if the callback is registered before its
                // first call.
                value.Set(0);
            }
        });
    EXPECT_EQ(log.calls, (std::vector<std::string>{"other:-4", "fixer:-4", "other:0", "fixer:0"}));
}

TEST(ObservableReentrancy, DerivedSubscriberMaySetTheSource)
{
    ObservableValue<int> source(0);
    DerivedValue<bool> overflow([&] { return source.Value() > 100; }, source);
    auto wrap = overflow.Subscribe(
        [&](bool over)
        {
            if (over)
            {
                // Set(150) turns the derived value true, and this sets the source to 50 in the
                // middle of that pass. The derived value then falls back to false, which calls
                // this subscriber again without effect, and the superseded 150 goes no further.
                source.Set(source.Value() - 100);
            }
        });
    std::vector<int> seen;
    auto watcher = source.Subscribe([&](int v) { seen.push_back(v); });
    source.Set(150);
    EXPECT_EQ(source.Value(), 50);
    EXPECT_FALSE(overflow.Value());
    EXPECT_EQ(seen, (std::vector<int>{0, 50}))
        << "the watcher, subscribed after the derived value, only sees 50";
}

// A scene-object stand-in that owns its subscriptions.
struct Listener
{
    // Destroying the listener destroys this bag and so ends its subscriptions, whose callbacks
    // point back at the listener.
    SubscriptionBag subscriptions;
    std::vector<int> seen;
};

TEST(ObservableReentrancy, SubscriberMayDestroyOwnersIncludingItsOwn)
{
    ObservableValue<int> value(0);
    auto self = std::make_unique<Listener>();
    auto victim = std::make_unique<Listener>();
    std::vector<int> survivor;
    self->subscriptions.Add(value.Subscribe(
        [&, owner = self.get()](int v)
        {
            // Written before the resets below, because owner is a plain pointer that dangles once
            // self is reset.
            owner->seen.push_back(v);
            if (v == 1)
            {
                victim.reset();
                self.reset(); // destroys the bag that holds this very callback's subscription
            }
        }));
    // Subscribed after self, so its turn is still to come when it is destroyed. Calling it then
    // would write through a dangling pointer.
    victim->subscriptions.Add(value.Subscribe([owner = victim.get()](int v) { owner->seen.push_back(v); }));
    auto keep = value.Subscribe([&](int v) { survivor.push_back(v); });

    value.Set(1);
    value.Set(2);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(survivor, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(value.SubscriberCount(), 1u);
}

TEST(ObservableReentrancy, EveryoneMayLeaveDuringOnePass)
{
    EventStream<> clicked;
    SubscriptionBag bag;
    int calls = 0;
    for (int i = 0; i < 5; ++i)
    {
        bag.Add(clicked.Subscribe(
            [&]
            {
                ++calls;
                // Ends all five subscriptions, including the one now running. The four still
                // waiting are skipped, so one call is counted, and the second Publish finds
                // nobody.
                bag.Clear();
            }));
    }
    clicked.Publish();
    clicked.Publish();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicked.SubscriberCount(), 0u);
}

TEST(ObservableReentrancy, NestedPublishIsDeliveredFirstThenTheOuterCarriesOn)
{
    EventStream<int> hits;
    std::vector<std::string> calls;
    auto combo = hits.Subscribe(
        [&](int damage)
        {
            calls.push_back("combo:" + std::to_string(damage));
            // Only the first event causes another; the nested 2 passes by, so the recursion stops
            // after one level.
            if (damage == 1)
            {
                hits.Publish(2);
            }
        });
    auto meter = hits.Subscribe([&](int damage) { calls.push_back("meter:" + std::to_string(damage)); });
    hits.Publish(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"combo:1", "combo:2", "meter:2", "meter:1"}))
        << "events are not values: the outer one still reaches everyone";
}

TEST(ObservableReentrancy, ListChangedFromInsideANotification)
{
    ObservableList<int> list;
    std::vector<std::string> events;
    auto spawner = list.SubscribeAdded(
        [&](const int& item, size_t index)
        {
            events.push_back("spawner+" + std::to_string(item) + "@" + std::to_string(index));
            if (item == 1)
            {
                // Enough growth to move the storage under the outer notification.
                for (int i = 10; i < 40; ++i)
                {
                    // Inserting 10 to 39 at the front leaves 39, 38, down to 10, then the original
                    // 1. Removing the front item takes out 39, which leaves 30 items with 38 first
                    // and 1 at index 29.
                    list.Insert(0, i);
                }
                list.RemoveAt(0);
            }
        });
    auto watcher = list.SubscribeAdded(
        [&](const int& item, size_t index)
        {
            // Notes only the outer item and the first and last nested ones, which keeps the record
            // short.
            if (item == 1 || item == 39 || item == 10)
            {
                events.push_back("watcher+" + std::to_string(item) + "@" + std::to_string(index));
            }
        });
    auto removals = list.SubscribeRemoved(
        [&](const int& item, size_t index)
        { events.push_back("removed-" + std::to_string(item) + "@" + std::to_string(index)); });
    // Watcher hears of this item last, after the thirty nested inserts and the removal. It is
    // still told index 0, where the item was added, although the item has moved to 29 by then.
    list.Add(1);
    ASSERT_EQ(list.Count(), 30u);
    EXPECT_EQ(list[0], 38);
    EXPECT_EQ(list[29], 1);
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), "spawner+1@0");
    // The outer notification resumes with its own item and index after the nested ones.
    EXPECT_EQ(events.back(), "watcher+1@0");
    EXPECT_EQ(events[events.size() - 2], "removed-39@0");
}

TEST(ObservableReentrancy, ThrowingSubscriberLeavesTheValueUsable)
{
    ObservableValue<int> value(0);
    auto token = std::make_shared<int>(0);
    bool armed = true;
    // Must exist before thrower, which captures it by reference, and be subscribed after it, so
    // that it is disposed while still waiting for its turn.
    Subscription doomed;
    auto thrower = value.Subscribe(
        [&](int v)
        {
            if (armed && v == 1)
            {
                doomed.Dispose(); // disposed mid-pass, swept when the pass unwinds
                throw std::runtime_error("boom");
            }
        });
    doomed = value.Subscribe([token](int) {});
    EXPECT_NO_THROW(value.Set(1)) << "a failing subscriber ends only its own call";
    EXPECT_EQ(token.use_count(), 1) << "the pass ended and swept the disposed callback";
    armed = false;

    std::vector<int> seen;
    auto late = value.Subscribe([&](int v) { seen.push_back(v); });
    // A second token checks a dispose made outside a pass, where the callback must be released at
    // once and not kept for a later sweep.
    auto token2 = std::make_shared<int>(0);
    auto disposedLater = value.Subscribe([token2](int) {});
    disposedLater.Dispose();
    EXPECT_EQ(token2.use_count(), 1) << "not stuck in 'notifying' after the throw";
    value.Set(2);
    // The leading 1 came on subscribing, which shows that the value was stored even though a
    // subscriber threw while being told of it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

} // namespace
} // namespace engine
