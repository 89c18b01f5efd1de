#pragma once
// RoutineScheduler: runs the game's detached routines and wakes them once per frame.
//
// What it must do: the World calls Resume() once per frame; every routine whose wait is due
// (its time has come, its condition holds, or its cancellation token fired) continues, in the
// order the waits were registered, so a replay of the same inputs runs the same way. A routine
// whose owner goes away must be over before the owner's memory is: the World reclaims destroyed
// objects at the end of the frame and calls EndCancelled() just before.
//
// What it assumes: one thread, the game thread. Game time comes from the `now` function handed
// to the constructor and does not move during a Resume().
//
// How it works:
// - Start() takes ownership of a Task<void> and runs it at once up to its first wait.
// - A wait (Delay, WaitUntil, WaitWhile, NextFrame) is an awaiter object that lives in the frame
//   of the coroutine that awaits it; while suspended it is listed here by address. The frame it
//   lives in cannot go away while it is listed, because only this scheduler destroys suspended
//   frames, and it drops the listing first.
// - Resume() walks the waits that were listed when it began. A wait registered during that walk
//   (a routine that waits again, or one started from inside a routine) is only looked at by the
//   next Resume(), so nothing can spin inside a single frame. Every wait, a condition that
//   already holds included, suspends: the earliest it resumes is the next Resume().
// - Cancellation is polled, never pushed: Cancel() on a token only flips a flag, and the waiting
//   routine sees engine::OperationCancelled thrown from its wait at the next Resume() (or
//   EndCancelled()). This keeps game code from running in the middle of whatever called Cancel()
//   (usually a destroy).
//
// Owners (the rule that keeps routines off reclaimed memory):
// - A routine started with an owner token sees that owner's cancellation exactly once: the wait
//   it is in throws OperationCancelled, in the next Resume() or, if that comes too late, in
//   EndCancelled(). Its handler may still read what it belongs to (destroyed, not yet freed).
// - After that it is never resumed again. If it waits once more, its frames are destroyed at the
//   next Resume() or EndCancelled(), whichever comes first: only the destructors of its locals
//   run. So by the end of the frame of a destroy, every routine the destroyed thing owned is gone.
//
// Ownership:
// - The scheduler owns every detached routine's top-level Task, and through it (see Task.h) the
//   whole chain of frames that routine is awaiting.
// - A routine's frames are destroyed when it finishes (returns, fails or lets OperationCancelled
//   escape), right after the resume() that finished it returns to the scheduler, or when it is
//   dropped after its owner's cancellation (above).
// - ~RoutineScheduler destroys every frame still suspended, without resuming any of them: only
//   the destructors of their locals run. A routine started while that happens is dropped unrun.
//
// Failures: an exception escaping a detached routine ends that routine only and writes one log
// line, "Routine failed: <what()>". OperationCancelled escaping ends it silently.
#include "engine/core/Cancellation.h"
#include "engine/routine/Task.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class RoutineScheduler
{
    struct Routine;

  public:
    // `now` returns game time in seconds; it is read on every Resume() and every Delay().
    explicit RoutineScheduler(std::function<double()> now);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `task` at once up to its first suspension, then keeps it until it finishes.
    void Start(Task<void> task);
    // Same, owned by whatever `owner` belongs to: once `owner` is cancelled, the routine's current
    // wait and every later one throw OperationCancelled, so the routine unwinds at the next
    // Resume(). A routine whose owner is already cancelled is dropped without running.
    void Start(Task<void> task, CancellationToken owner);

    // Called by the frame loop once per frame. Never from inside a routine.
    void Resume();
    // Called by the frame loop at the end of each frame, before destroyed objects are reclaimed:
    // every routine whose owner has been cancelled and that has not seen it yet sees it now, and
    // every routine that has seen it and waits again is dropped. Handlers that cancel further
    // owners are followed until none is left. Costs nothing when no owner was cancelled.
    void EndCancelled()
    {
        if (ownerCancelled_)
        {
            EndCancelledOwners();
        }
    }

    // Routines started and not yet finished.
    size_t ActiveCount() const { return routines_.size(); }

    // A suspension point. Made by Delay, WaitUntil, WaitWhile and NextFrame below and awaited at
    // once: `co_await Delay(scheduler, 1.5, token);`. Must be awaited from a routine running on
    // the same scheduler.
    class Wait
    {
      public:
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

        // Every wait costs at least one frame, a condition that already holds included: what it
        // waits for is decided in the next walk, the same way whether it holds now or later.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume();

      private:
        friend class RoutineScheduler;
        friend Wait Delay(RoutineScheduler&, double, CancellationToken);
        friend Wait WaitUntil(RoutineScheduler&, std::function<bool()>, CancellationToken);
        friend Wait WaitWhile(RoutineScheduler&, std::function<bool()>, CancellationToken);
        friend Wait NextFrame(RoutineScheduler&, CancellationToken);

        enum class Kind
        {
            Delay,
            Condition,
            NextFrame
        };
        enum class Outcome
        {
            Pending,
            Ready,
            Cancelled,
            Failed
        };

        Wait(RoutineScheduler& scheduler, Kind kind, CancellationToken token, double seconds,
             std::function<bool()> condition, bool conditionInverted)
            : scheduler_(&scheduler), kind_(kind), token_(std::move(token)), seconds_(seconds),
              condition_(std::move(condition)), conditionInverted_(conditionInverted)
        {
        }
        bool ConditionHolds() const { return condition_() != conditionInverted_; }

        RoutineScheduler* scheduler_;
        Kind kind_;
        CancellationToken token_;
        double seconds_;
        std::function<bool()> condition_;
        bool conditionInverted_;
        double dueTime_ = 0.0;

        // Filled in while suspended.
        std::coroutine_handle<> handle_;
        Routine* routine_ = nullptr;
        bool listed_ = false;
        Outcome outcome_ = Outcome::Pending;
        std::exception_ptr error_;
    };

  private:
    struct Routine
    {
        Task<void> task;
        CancellationToken owner;
        // Tells the scheduler that EndCancelled() has work to do.
        CancellationRegistration ownerWatch;
        size_t index = 0;
        // Its owner's cancellation has been thrown into it; it is not resumed again.
        bool ownerGoneSeen = false;
    };

    enum class Verdict
    {
        Keep,   // not due: stays listed
        Resume, // due: resume with the outcome recorded in the wait
        Drop    // its owner is gone and it has been told: destroy its frames unresumed
    };
    void EndCancelledOwners();
    // Decides what happens to a listed wait now and records how it ended.
    Verdict Examine(Wait& wait, double now) const;
    // Kept apart from Examine, which the walk wants inline: the try block would stop that.
    static Verdict PollCondition(Wait& wait);
    // One walk over the waits listed so far; with `ownerGoneOnly`, only the waits of routines
    // whose owner has been cancelled are looked at. Returns whether any routine was resumed or
    // dropped.
    bool Walk(bool ownerGoneOnly, double now);
    // Resumes `handle` on behalf of `routine` and retires the routine if that finished it.
    void RunRoutine(Routine& routine, std::coroutine_handle<> handle);
    void Retire(Routine& routine);
    void Drop(Routine& routine);
    // Takes `routine` out of routines_ and hands it over, for destruction outside the list.
    std::unique_ptr<Routine> Detach(Routine& routine);
    void List(Wait& wait);
    void Unlist(Wait& wait);

    std::function<double()> now_;
    std::vector<std::unique_ptr<Routine>> routines_;
    // Waits registered since the current (or last) Resume() began.
    std::vector<Wait*> waits_;
    // The waits the running Resume() walks; empty outside Resume().
    std::vector<Wait*> polling_;
    Routine* current_ = nullptr;
    bool resuming_ = false;
    bool shuttingDown_ = false;
    // Some routine's owner may have been cancelled: set when one is, cleared only once
    // EndCancelled() has ended every such routine.
    bool ownerCancelled_ = false;
};

// Due once game time has reached the moment of the await plus `seconds`. Zero or less still
// waits for the next Resume().
RoutineScheduler::Wait Delay(RoutineScheduler& scheduler, double seconds, CancellationToken token = {});

// Polled exactly once per Resume(), from the next one on, until `condition` holds; never at the
// await itself, so even a condition that already holds costs one frame (a loop around a
// condition that keeps holding runs once per frame, never spins). An exception thrown by
// `condition` is rethrown from the wait.
RoutineScheduler::Wait WaitUntil(RoutineScheduler& scheduler, std::function<bool()> condition,
                                 CancellationToken token = {});

// WaitUntil(!condition), with the same checking rules.
RoutineScheduler::Wait WaitWhile(RoutineScheduler& scheduler, std::function<bool()> condition,
                                 CancellationToken token = {});

// Due at the next Resume().
RoutineScheduler::Wait NextFrame(RoutineScheduler& scheduler, CancellationToken token = {});

} // namespace engine
