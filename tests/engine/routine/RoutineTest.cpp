/*
 * Tests coroutine routines run by a scheduler that reads its time from a callback. Start runs a
 * routine up to its first wait, and a later Resume wakes the waits that are due, so the tests move
 * a clock, call Resume and compare the notes the routines left. Nested tasks, cancellation through
 * tokens, thrown errors and destruction of the scheduler are checked in the same way, some of them
 * with a counter of live frames. Suspended frames hold references to the test's variables, so
 * those variables must outlive the scheduler.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/routine/Task.h"

#include <gmock/gmock.h>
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

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Game time is a double the test moves by hand; one Frame() is one turn of the frame loop.
class RoutineTest : public ::testing::Test
{
  protected:
    // The clock moves before Resume, so a delay that falls due at the new time wakes in this very
    // frame. 0.125 is exact in binary, so sums of it meet due times such as 0.375 without rounding
    // error.
    void Frame(double dt = 0.125)
    {
        clock_ += dt;
        scheduler_.Resume();
    }
    void Note(const std::string& what) { events_.push_back(what); }
    // The time becomes part of the text, so comparing the events checks both order and moment. At
    // must build its string in the same way.
    void NoteAt(const std::string& what) { events_.push_back(what + "@" + std::to_string(clock_)); }

    // Declared before the scheduler: frames it destroys may still write here.
    std::vector<std::string> events_;
    double clock_ = 0.0;
    RoutineScheduler scheduler_{[this] { return clock_; }};
};

std::string At(const std::string& what, double time)
{
    return what + "@" + std::to_string(time);
}

// Counts live instances, so a test can see which frames were destroyed.
class Tracker
{
  public:
    explicit Tracker(int& alive) : alive_(&alive) { ++*alive_; }
    // Takes over the count without changing it: the source is left null and its destructor then
    // subtracts nothing.
    Tracker(Tracker&& other) noexcept : alive_(std::exchange(other.alive_, nullptr)) {}
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;
    Tracker& operator=(Tracker&&) = delete;
    ~Tracker()
    {
        if (alive_)
        {
            --*alive_;
        }
    }

  private:
    int* alive_;
};

// --- Delays and frames ----------------------------------------------------------------------

Task<> DelayThenNote(RoutineScheduler& s, std::function<void(std::string)> note, std::string name,
                     std::vector<double> delays)
{
    // The parameters are taken by value and kept in the coroutine's frame, since the caller's
    // strings and vectors may be gone by the time a delay ends.
    for (double delay : delays)
    {
        co_await Delay(s, delay);
        note(name);
    }
}

TEST_F(RoutineTest, DelaysWakeByGameTimeThenByRegistrationOrder)
{
    struct Case
    {
        std::string name;
        std::vector<double> delays;
    };
    const std::vector<Case> routines = {
        {"a", {0.75}}, {"b", {0.25}}, {"c", {0.5}}, {"d", {0.25}}, {"zero", {0.0}}, {"seq", {0.375, 0.25}},
    };
    auto note = [this](std::string name) { NoteAt(name); };
    for (const Case& c : routines)
    {
        scheduler_.Start(DelayThenNote(scheduler_, note, c.name, c.delays));
    }
    EXPECT_THAT(events_, IsEmpty()) << "no delay, not even zero, finishes inside Start";
    EXPECT_EQ(scheduler_.ActiveCount(), routines.size());

    // Eight frames reach 1.0, past the latest due time of 0.75, so the scheduler must be empty
    // afterwards. seq ends its first delay at 0.375 and its second at 0.375 + 0.25 = 0.625.
    for (int frame = 0; frame < 8; ++frame)
    {
        Frame(0.125);
    }
    // b and d share a due time and wake in the order they began waiting; seq's second delay
    // counts from the frame its first one ended in.
    EXPECT_THAT(events_, ElementsAre(At("zero", 0.125), At("b", 0.25), At("d", 0.25), At("seq", 0.375),
                                     At("c", 0.5), At("seq", 0.625), At("a", 0.75)));
    EXPECT_EQ(scheduler_.ActiveCount(), 0u);
}

TEST_F(RoutineTest, DelayCountsFromTheAwaitNotFromTheLastFrame)
{
    // The clock jumps with no Resume, so the scheduler is not told of it. Delay has to read the
    // clock itself: due at 10.0 + 0.5 = 10.5, reached by the second frame.
    clock_ = 10.0;
    auto note = [this](std::string name) { NoteAt(name); };
    scheduler_.Start(DelayThenNote(scheduler_, note, "late", {0.5}));
    Frame(0.25);
    EXPECT_THAT(events_, IsEmpty());
    Frame(0.25);
    EXPECT_THAT(events_, ElementsAre(At("late", 10.5)));
}

using MakeFrameWait = RoutineScheduler::Wait (*)(RoutineScheduler&);

// Bounded, so a wait that fails to suspend makes the test fail instead of hang.
Task<> CountEachWake(RoutineScheduler& s, int& count, MakeFrameWait wait)
{
    while (count < 1000)
    {
        co_await wait(s);
        ++count;
    }
}

TEST_F(RoutineTest, WaitingAgainDuringResumeIsDueNextFrameAtTheEarliest)
{
    struct Case
    {
        const char* name;
        MakeFrameWait wait;
    };
    const std::vector<Case> cases = {
        {"NextFrame", [](RoutineScheduler& s) { return NextFrame(s); }},
        {"Delay(0)", [](RoutineScheduler& s) { return Delay(s, 0.0); }},
        {"Delay(-1)", [](RoutineScheduler& s) { return Delay(s, -1.0); }},
        // A condition that keeps holding still costs a frame per wait, so such a loop cannot spin.
        {"WaitUntil(holds)", [](RoutineScheduler& s) { return WaitUntil(s, [] { return true; }); }},
        {"WaitWhile(does not hold)", [](RoutineScheduler& s) { return WaitWhile(s, [] { return false; }); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double clock = 0.0;
        // Declared outside the scheduler's block, because the suspended routine refers to it until
        // the scheduler is destroyed. The loop in the routine is still far from 1000 then.
        int count = 0;
        {
            RoutineScheduler scheduler([&] { return clock; });
            scheduler.Start(CountEachWake(scheduler, count, c.wait));
            EXPECT_EQ(count, 0);
            for (int frame = 1; frame <= 4; ++frame)
            {
                scheduler.Resume(); // the clock does not even move
                // Exactly one wake per Resume: the wait registered while resuming is left for the
                // next call, even though a delay of 0 is due already.
                EXPECT_EQ(count, frame);
            }
        }
    }
}

// --- Conditions ------------------------------------------------------------------------------

Task<> WaitForFlag(RoutineScheduler& s, std::function<void(std::string)> note, bool& flag, int& polls)
{
    co_await WaitUntil(s,
                       [&]
                       {
                           ++polls;
                           return flag;
                       });
    note("flag");
}

TEST_F(RoutineTest, ConditionIsAskedOncePerFrameAndNotAtTheAwait)
{
    bool flag = false;
    int polls = 0;
    scheduler_.Start(WaitForFlag(
        scheduler_, [this](std::string n) { NoteAt(n); }, flag, polls));
    EXPECT_EQ(polls, 0) << "the first look is in the next frame";
    for (int frame = 1; frame <= 5; ++frame)
    {
        Frame();
        EXPECT_EQ(polls, frame);
    }
    EXPECT_THAT(events_, IsEmpty());

    flag = true;
    Frame();
    EXPECT_EQ(polls, 6);
    EXPECT_THAT(events_, ElementsAre(At("flag", 0.75)));

    Frame();
    Frame();
    EXPECT_EQ(polls, 6) << "a finished wait is not asked again";
}

// Takes the function that makes the wait as a parameter, so one routine serves both WaitUntil and
// WaitWhile. value is a reference, so a change the test makes while the routine is suspended is
// seen.
Task<> WaitThenNote(RoutineScheduler::Wait (*make)(RoutineScheduler&, std::function<bool()>,
                                                   CancellationToken),
                    RoutineScheduler& s, const bool& value, std::function<void(std::string)> note)
{
    note("before");
    co_await make(s, [&value] { return value; }, {});
    note("after");
}

TEST_F(RoutineTest, ConditionThatAlreadyHoldsStillWaitsForTheNextFrame)
{
    struct Case
    {
        const char* name;
        RoutineScheduler::Wait (*make)(RoutineScheduler&, std::function<bool()>, CancellationToken);
        bool value; // the value that lets the wait through
    };
    for (const Case& c : {Case{"WaitUntil", &WaitUntil, true}, Case{"WaitWhile", &WaitWhile, false}})
    {
        SCOPED_TRACE(c.name);
        events_.clear();
        bool through = c.value;
        scheduler_.Start(WaitThenNote(c.make, scheduler_, through, [this](std::string n) { Note(n); }));
        EXPECT_THAT(events_, ElementsAre("before"));
        Frame();
        EXPECT_THAT(events_, ElementsAre("before", "after"));

        events_.clear();
        // Starts with the value that holds the wait back, then flips it: the first frame must
        // leave the routine waiting and the second let it through.
        bool blocked = !c.value;
        scheduler_.Start(WaitThenNote(c.make, scheduler_, blocked, [this](std::string n) { Note(n); }));
        Frame();
        EXPECT_THAT(events_, ElementsAre("before"));
        blocked = c.value;
        Frame();
        EXPECT_THAT(events_, ElementsAre("before", "after"));
        EXPECT_EQ(scheduler_.ActiveCount(), 0u);
    }
}

Task<> WaitOnBrokenCondition(RoutineScheduler& s, const bool& armed, std::function<void(std::string)> note)
{
    try
    {
        co_await WaitUntil(s,
                           [&armed]() -> bool
                           {
                               // Throws only once armed, so the condition first runs normally for
                               // a frame and the error then comes from a poll inside Resume.
                               if (armed)
                               {
                                   throw std::runtime_error("sensor unplugged");
                               }
                               return false;
                           });
        note("passed");
    }
    catch (const std::runtime_error& e)
    {
        note(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, ConditionThatThrowsDuringResumeThrowsFromTheWait)
{
    bool armed = false;
    scheduler_.Start(WaitOnBrokenCondition(scheduler_, armed, [this](std::string n) { Note(n); }));
    Frame();
    armed = true;
    LogCapture log;
    // The exception must come out of the co_await in the routine, not out of Resume, where it
    // would end the test here.
    Frame();
    EXPECT_THAT(events_, ElementsAre("caught sensor unplugged"));
    EXPECT_THAT(log.Lines(), IsEmpty()) << "the routine handled it";
    EXPECT_EQ(scheduler_.ActiveCount(), 0u);
}

// --- Nested tasks ----------------------------------------------------------------------------

Task<int> SlowHalf(RoutineScheduler& s, int whole)
{
    co_await Delay(s, 0.25);
    co_return whole / 2;
}

Task<int> Double(int value)
{
    co_return value * 2;
}

// Its result is move-only, so this checks that a task hands its value out by moving and does not
// need a copy.
Task<std::unique_ptr<std::string>> MakeLabel(RoutineScheduler& s)
{
    co_await NextFrame(s);
    co_return std::make_unique<std::string>("badge");
}

Task<int> Jam(RoutineScheduler& s)
{
    // Waits first so that the exception is thrown during a Resume and not while the parent is
    // still starting the child.
    co_await NextFrame(s);
    throw std::runtime_error("jammed");
}

// Lets the exception through untouched, one level up.
Task<int> PassThrough(RoutineScheduler& s)
{
    int value = co_await Jam(s);
    co_return value + 1;
}

Task<> Parent(RoutineScheduler& s, std::function<void(std::string)> note)
{
    int half = co_await SlowHalf(s, 42);
    note("half " + std::to_string(half));
    // Double has no wait of its own, so it finishes at once and the next note carries the same
    // time as the one before, 0.25.
    int doubled = co_await Double(half);
    note("doubled " + std::to_string(doubled));
    // Making the task runs nothing yet; its NextFrame wait starts with the co_await on the next
    // line, at 0.25, and ends at 0.375.
    auto child = MakeLabel(s);
    std::unique_ptr<std::string> label = co_await child;
    note("label " + *label);
    try
    {
        co_await PassThrough(s);
        note("no throw");
    }
    catch (const std::runtime_error& e)
    {
        note(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, NestedTasksReturnValuesAndRethrowAtTheAwait)
{
    scheduler_.Start(Parent(scheduler_, [this](std::string n) { NoteAt(n); }));
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame(0.125);
    }
    EXPECT_THAT(events_, ElementsAre(At("half 21", 0.25), At("doubled 42", 0.25), At("label badge", 0.375),
                                     At("caught jammed", 0.5)));
    EXPECT_EQ(scheduler_.ActiveCount(), 0u);
}

Task<int> One()
{
    co_return 1;
}

Task<> SumOnes(int count, long& sum)
{
    for (int i = 0; i < count; ++i)
    {
        sum += co_await One();
    }
}

TEST_F(RoutineTest, ChildrenThatFinishAtOnceDoNotGrowTheStack)
{
    // Without symmetric transfer each finished child would leave a resume() frame on the stack
    // and this would overflow long before the end.
    long sum = 0;
    // No child waits, so the whole sum is done inside Start and can be read on the next line.
    scheduler_.Start(SumOnes(1'000'000, sum));
    EXPECT_EQ(sum, 1'000'000);
}

Task<> Record(int& alive, std::function<void(std::string)> note)
{
    // The tracker is made when the body starts running, so alive stays 0 for a task that was
    // created but not started.
    Tracker tracker(alive);
    note("ran");
    co_return;
}

TEST(RoutineTask, IsLazyAndOwnsItsFrame)
{
    int alive = 0;
    std::vector<std::string> events;
    auto note = [&](std::string n) { events.push_back(n); };
    {
        Task<> task = Record(alive, note);
        EXPECT_TRUE(task.IsValid());
        EXPECT_FALSE(task.IsDone());
        Task<> moved = std::move(task);
        EXPECT_FALSE(task.IsValid());
        EXPECT_TRUE(moved.IsValid());
    }
    EXPECT_THAT(events, IsEmpty()) << "never awaited, never started";

    double clock = 0.0;
    RoutineScheduler scheduler([&] { return clock; });
    scheduler.Start(Record(alive, note));
    EXPECT_THAT(events, ElementsAre("ran"));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.ActiveCount(), 0u) << "a routine that finishes inside Start is gone at once";
}

// --- Cancellation ----------------------------------------------------------------------------

enum class WaitKind
{
    Delay,
    Condition,
    // True from the first poll on, so a wait on it would pass; used to check that cancellation
    // wins over a condition that holds.
    HoldingCondition,
    NextFrame
};

RoutineScheduler::Wait MakeWait(RoutineScheduler& s, WaitKind kind, CancellationToken token)
{
    switch (kind)
    {
    case WaitKind::Delay:
        // Far longer than the test's frames last, so only cancellation can end this wait. The
        // condition below that returns false serves the same end.
        return Delay(s, 100.0, std::move(token));
    case WaitKind::Condition:
        return WaitUntil(
            s, [] { return false; }, std::move(token));
    case WaitKind::HoldingCondition:
        return WaitUntil(
            s, [] { return true; }, std::move(token));
    case WaitKind::NextFrame:
        break;
    }
    return NextFrame(s, std::move(token));
}

Task<> WaitCatchCarryOn(RoutineScheduler& s, WaitKind kind, CancellationToken token,
                        std::function<void(std::string)> note)
{
    // C++ does not allow co_await inside a catch handler, so the handler only sets this flag and
    // the waiting goes on after it.
    bool cancelled = false;
    try
    {
        co_await MakeWait(s, kind, token);
        note("woke");
    }
    catch (const OperationCancelled&)
    {
        cancelled = true;
    }
    if (cancelled)
    {
        note("cancelled");
        // Its own token is spent, but the routine itself is free to go on.
        co_await NextFrame(s);
        note("carried on");
    }
}

TEST_F(RoutineTest, CancelledTokenThrowsFromTheWaitAtTheNextResume)
{
    struct Case
    {
        const char* name;
        WaitKind kind;
        bool cancelBeforeAwait;
    };
    const std::vector<Case> cases = {
        {"delay, cancelled while waiting", WaitKind::Delay, false},
        {"condition, cancelled while waiting", WaitKind::Condition, false},
        {"next frame, cancelled while waiting", WaitKind::NextFrame, false},
        {"delay, cancelled before", WaitKind::Delay, true},
        {"condition, cancelled before", WaitKind::Condition, true},
        {"holding condition, cancelled before", WaitKind::HoldingCondition, true},
        {"next frame, cancelled before", WaitKind::NextFrame, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        events_.clear();
        CancellationSource source;
        if (c.cancelBeforeAwait)
        {
            source.Cancel();
        }
        scheduler_.Start(
            WaitCatchCarryOn(scheduler_, c.kind, source.Token(), [this](std::string n) { Note(n); }));
        if (!c.cancelBeforeAwait)
        {
            // Lets the other waits go through one frame before the cancel. A NextFrame wait would
            // wake normally in that frame and note "woke", so it is cancelled right after Start.
            if (c.kind != WaitKind::NextFrame)
            {
                Frame();
            }
            source.Cancel();
        }
        EXPECT_THAT(events_, IsEmpty()) << "nothing runs inside Start or Cancel";
        Frame();
        EXPECT_THAT(events_, ElementsAre("cancelled"));
        Frame();
        EXPECT_THAT(events_, ElementsAre("cancelled", "carried on"));
        EXPECT_EQ(scheduler_.ActiveCount(), 0u);
    }
}

Task<> GuardPost(RoutineScheduler& s, int& alive)
{
    // Lives in the nested frame, so alive falls back to 0 only when that frame is unwound or
    // destroyed.
    Tracker tracker(alive);
    co_await Delay(s, 100.0); // no token of its own: the owner's counts all the same
}

Task<> Patrol(RoutineScheduler& s, int& alive, std::function<void(std::string)> note)
{
    bool cancelled = false;
    try
    {
        co_await GuardPost(s, alive);
        note("post done");
    }
    catch (const OperationCancelled&)
    {
        cancelled = true;
    }
    if (cancelled)
    {
        note("unwound");
        co_await NextFrame(s); // the owner is gone: this throws too and ends the routine
        note("still here");
    }
}

TEST_F(RoutineTest, OwnerCancelledEndsTheRoutineEvenInsideANestedTask)
{
    int alive = 0;
    CancellationSource owner;
    LogCapture log;
    // The token goes to Start here, so it covers the whole routine: its waits, those of nested
    // tasks, and waits made after the cancellation.
    scheduler_.Start(Patrol(scheduler_, alive, [this](std::string n) { Note(n); }), owner.Token());
    Frame();
    EXPECT_EQ(alive, 1);

    // Cancel only marks the token; nothing runs and the routine still counts as active until the
    // next Resume.
    owner.Cancel();
    EXPECT_THAT(events_, IsEmpty());
    EXPECT_EQ(scheduler_.ActiveCount(), 1u);

    // The exception leaves GuardPost first, destroying its tracker, and is caught in Patrol, which
    // then waits again. That new wait throws in the next frame and nobody catches it, so the
    // routine ends without a log line.
    Frame();
    EXPECT_THAT(events_, ElementsAre("unwound"));
    EXPECT_EQ(alive, 0) << "the nested frame unwound";
    EXPECT_EQ(scheduler_.ActiveCount(), 1u);

    Frame();
    EXPECT_THAT(events_, ElementsAre("unwound"));
    EXPECT_EQ(scheduler_.ActiveCount(), 0u);
    EXPECT_THAT(log.Lines(), IsEmpty()) << "being cancelled is not a failure";
}

TEST_F(RoutineTest, RoutineWhoseOwnerIsAlreadyGoneNeverRuns)
{
    CancellationSource owner;
    owner.Cancel();
    int alive = 0;
    // Start drops the task without running its body, so Record writes no note and no tracker is
    // made.
    scheduler_.Start(Record(alive, [this](std::string n) { Note(n); }), owner.Token());
    EXPECT_THAT(events_, IsEmpty());
    EXPECT_EQ(scheduler_.ActiveCount(), 0u);
}

Task<> Stand(RoutineScheduler& s, std::string name, std::function<void(std::string)> note,
             std::function<void()> onCancelled = {})
{
    // Declared at the top of the frame, so its destructor runs when the frame goes away for any
    // reason. Its note marks the end of a routine whose loop has no exit of its own.
    struct Farewell
    {
        std::function<void(std::string)> note;
        std::string name;
        ~Farewell() { note(name + " unwound"); }
    } farewell{note, name};
    // Catches its cancellation and waits again, so it cannot finish by itself; it ends only when
    // the scheduler destroys the frame.
    for (;;)
    {
        try
        {
            co_await Delay(s, 100.0);
            note(name + " woke");
        }
        catch (const OperationCancelled&)
        {
            note(name + " cancelled");
            if (onCancelled)
            {
                onCancelled();
            }
        }
    }
}

TEST_F(RoutineTest, EndCancelledEndsEveryRoutineWhoseOwnerWentAwayAfterTheResume)
{
    CancellationSource first, second, bystander;
    auto note = [this](std::string n) { Note(n); };
    // The first one's handler takes the second owner down with it, as a handler destroying
    // another object would.
    scheduler_.Start(Stand(scheduler_, "first", note, [&] { second.Cancel(); }), first.Token());
    scheduler_.Start(Stand(scheduler_, "second", note), second.Token());
    scheduler_.Start(Stand(scheduler_, "bystander", note), bystander.Token());
    scheduler_.Start(Stand(scheduler_, "free", note));
    Frame();
    scheduler_.EndCancelled();
    EXPECT_THAT(events_, IsEmpty()) << "every owner is still there";

    first.Cancel();
    // One call has to reach second as well, although its owner is cancelled only while this call
    // is running first's handler. The two cancelled notes come before the two unwound ones: the
    // routines are resumed first and their frames destroyed afterwards.
    scheduler_.EndCancelled();
    // Each sees its owner's cancellation once; the wait it makes after that is never resumed.
    EXPECT_THAT(events_, ElementsAre("first cancelled", "second cancelled", "first unwound", "second unwound"));
    EXPECT_EQ(scheduler_.ActiveCount(), 2u);

    Frame();
    EXPECT_EQ(events_.size(), 4u) << "the others wait on";
}

// --- Failures --------------------------------------------------------------------------------

Task<> FailAfter(RoutineScheduler& s, int frames, std::string message)
{
    // With frames = 0 the loop does not wait at all and the exception is thrown while Start is
    // still running.
    for (int i = 0; i < frames; ++i)
    {
        co_await NextFrame(s);
    }
    throw std::runtime_error(message);
}

Task<> GiveUp(RoutineScheduler& s)
{
    co_await NextFrame(s);
    // Throws the cancellation type with no token involved; the test expects it to end the routine
    // quietly, with no log line.
    throw OperationCancelled();
}

Task<> Tick(RoutineScheduler& s, int& ticks)
{
    for (;;)
    {
        co_await NextFrame(s);
        ++ticks;
    }
}

TEST_F(RoutineTest, FailedRoutineLogsOneLineAndTheOthersCarryOn)
{
    LogCapture log;
    int ticks = 0;
    scheduler_.Start(Tick(scheduler_, ticks));
    scheduler_.Start(FailAfter(scheduler_, 0, "fell at the start"));
    scheduler_.Start(FailAfter(scheduler_, 2, "door stuck"));
    scheduler_.Start(GiveUp(scheduler_));
    EXPECT_THAT(log.Lines(), ElementsAre("Routine failed: fell at the start"));
    EXPECT_EQ(scheduler_.ActiveCount(), 3u);

    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
    }
    EXPECT_THAT(log.Lines(), ElementsAre("Routine failed: fell at the start", "Routine failed: door stuck"));
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(scheduler_.ActiveCount(), 1u);
}

// --- Starting and ending ---------------------------------------------------------------------

Task<> Inner(RoutineScheduler& s, std::function<void(std::string)> note)
{
    note("inner began");
    // Even a delay of 0 leaves this frame, which is why "inner resumed" comes only at 0.25.
    co_await Delay(s, 0.0);
    note("inner resumed");
}

Task<> Outer(RoutineScheduler& s, std::function<void(std::string)> note)
{
    co_await NextFrame(s);
    // Start runs Inner up to its first wait before it returns, although a Resume is already going
    // on. Inner's wait is therefore registered ahead of the one Outer makes two lines below.
    s.Start(Inner(s, note));
    note("outer after start");
    co_await NextFrame(s);
    note("outer resumed");
}

TEST_F(RoutineTest, RoutineStartedFromInsideResumeRunsAtOnceAndWaitsForTheNextFrame)
{
    auto note = [this](std::string n) { NoteAt(n); };
    scheduler_.Start(Outer(scheduler_, note));
    Frame(0.125);
    EXPECT_THAT(events_, ElementsAre(At("inner began", 0.125), At("outer after start", 0.125)));
    EXPECT_EQ(scheduler_.ActiveCount(), 2u);
    Frame(0.125);
    EXPECT_THAT(events_, ElementsAre(At("inner began", 0.125), At("outer after start", 0.125),
                                     At("inner resumed", 0.25), At("outer resumed", 0.25)))
        << "the inner wait was registered first, so it wakes first";
    EXPECT_EQ(scheduler_.ActiveCount(), 0u);
}

Task<> Deepest(RoutineScheduler& s, int& alive, std::function<void(std::string)> note)
{
    // One tracker in each of the three nested frames, so a suspended Top routine counts as 3.
    Tracker tracker(alive);
    co_await WaitUntil(s, [] { return false; });
    note("deepest resumed");
}

Task<int> Middle(RoutineScheduler& s, int& alive, std::function<void(std::string)> note)
{
    Tracker tracker(alive);
    co_await Deepest(s, alive, note);
    note("middle resumed");
    co_return 0;
}

Task<> Top(RoutineScheduler& s, int& alive, std::function<void(std::string)> note)
{
    Tracker tracker(alive);
    co_await Middle(s, alive, note);
    note("top resumed");
}

Task<> Idle(RoutineScheduler& s, int& alive, double seconds)
{
    Tracker tracker(alive);
    co_await Delay(s, seconds);
}

TEST(RoutineSchedulerLifetime, DestroyingTheSchedulerFreesSuspendedFramesWithoutResumingThem)
{
    // alive, events and owner are declared outside the block, because frames still change alive
    // while the scheduler is being destroyed.
    int alive = 0;
    std::vector<std::string> events;
    auto note = [&](std::string n) { events.push_back(n); };
    CancellationSource owner;
    {
        double clock = 0.0;
        RoutineScheduler scheduler([&] { return clock; });
        scheduler.Start(Top(scheduler, alive, note));
        scheduler.Start(Idle(scheduler, alive, 5.0), owner.Token());
        scheduler.Start(Idle(scheduler, alive, 0.0));
        scheduler.Start(Top(scheduler, alive, note));
        // Two Top chains of 3 frames each and two Idle frames: 2 * 3 + 2 = 8. Start has run them
        // all to their first wait.
        EXPECT_EQ(alive, 8);
        owner.Cancel(); // pending cancellation, never delivered
        EXPECT_EQ(scheduler.ActiveCount(), 4u);
    }
    EXPECT_EQ(alive, 0) << "every frame, nested ones included, was destroyed";
    EXPECT_THAT(events, IsEmpty()) << "destroying resumes nothing";
}

Task<> StartOnTheWayOut(RoutineScheduler& s, int& alive, std::function<void(std::string)> note)
{
    // A local whose destructor starts another routine, the way a scene object's cleanup might.
    struct Farewell
    {
        RoutineScheduler& s;
        int& alive;
        std::function<void(std::string)> note;
        // Runs while the scheduler destroys this frame, so it calls Start on an object in the
        // middle of its own destructor. The scheduler has to drop that task rather than run or
        // keep it.
        ~Farewell() { s.Start(Record(alive, note)); }
    } farewell{s, alive, note};
    co_await NextFrame(s);
}

TEST(RoutineSchedulerLifetime, RoutineStartedWhileShuttingDownIsDroppedUnrun)
{
    int alive = 0;
    std::vector<std::string> events;
    auto note = [&](std::string n) { events.push_back(n); };
    {
        double clock = 0.0;
        RoutineScheduler scheduler([&] { return clock; });
        scheduler.Start(StartOnTheWayOut(scheduler, alive, note));
    }
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(alive, 0);
}

} // namespace
} // namespace engine
