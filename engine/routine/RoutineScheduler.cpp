#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine
{

RoutineScheduler::RoutineScheduler(std::function<double()> now) : now_(std::move(now))
{
    assert(now_ && "a RoutineScheduler needs a game-time source");
}

RoutineScheduler::~RoutineScheduler()
{
    assert(!resuming_ && !current_ &&
           "a RoutineScheduler cannot be destroyed from inside one of its routines");
    // Drop the listings first: destroying a frame destroys the Wait inside it, and it must not
    // come looking for a list entry we are about to throw away.
    for (auto* list : {&waits_, &polling_})
    {
        for (Wait* wait : *list)
        {
            if (wait)
            {
                wait->listed_ = false;
            }
        }
        list->clear();
    }
    shuttingDown_ = true;
    // Newest first, so a routine that started another outlives it, as it would on a normal exit.
    while (!routines_.empty())
    {
        std::unique_ptr<Routine> routine = std::move(routines_.back());
        routines_.pop_back();
        routine.reset();
    }
}

void RoutineScheduler::Start(Task<void> task)
{
    Start(std::move(task), CancellationToken{});
}

void RoutineScheduler::Start(Task<void> task, CancellationToken owner)
{
    assert(task.IsValid() && "Start needs a Task, not an empty one");
    assert(!task.IsDone() && "Start needs a Task that has not run yet");
    if (shuttingDown_ || owner.IsCancelled())
    {
        // Its owner is gone (or we are): never run game code on behalf of something destroyed.
        return;
    }
    auto routine = std::make_unique<Routine>();
    routine->task = std::move(task);
    routine->owner = std::move(owner);
    routine->ownerWatch = routine->owner.OnCancelled([this] { ownerCancelled_ = true; });
    routine->index = routines_.size();
    Routine& started = *routine;
    routines_.push_back(std::move(routine));
    RunRoutine(started, started.task.handle_);
}

void RoutineScheduler::Resume()
{
    assert(!resuming_ && !current_ && "Resume is called by the frame loop, never from inside a routine");
    if (waits_.empty())
    {
        return; // nothing is waiting, so nothing can be due
    }
    Walk(false, now_());
}

void RoutineScheduler::EndCancelledOwners()
{
    assert(!resuming_ && !current_ && "EndCancelled is called by the frame loop, never from inside a routine");
    // Walk until a walk finds nothing to do: a routine told in one walk and waiting again is
    // dropped by the next, and one whose owner a handler cancelled meanwhile is told by it. Every
    // routine is waiting here, so a walk that finds nothing means no routine with a cancelled
    // owner is left, which is what lets the flag go.
    while (ownerCancelled_)
    {
        if (!Walk(true, now_()))
        {
            ownerCancelled_ = false;
        }
    }
}

inline RoutineScheduler::Verdict RoutineScheduler::Examine(Wait& wait, double now) const
{
    // The owner comes first: once it is gone, nothing else about the wait matters. Owners are
    // only looked at while one may be gone, so a frame without destruction never touches the
    // routine records, only the waits.
    if (ownerCancelled_)
    {
        Routine& routine = *wait.routine_;
        if (routine.owner.IsCancelled())
        {
            if (routine.ownerGoneSeen)
            {
                return Verdict::Drop;
            }
            routine.ownerGoneSeen = true;
            wait.outcome_ = Wait::Outcome::Cancelled;
            return Verdict::Resume;
        }
    }
    if (wait.token_.IsCancelled())
    {
        wait.outcome_ = Wait::Outcome::Cancelled;
        return Verdict::Resume;
    }
    switch (wait.kind_)
    {
    case Wait::Kind::NextFrame:
        break;
    case Wait::Kind::Delay:
        if (now < wait.dueTime_)
        {
            return Verdict::Keep;
        }
        break;
    case Wait::Kind::Condition:
        return PollCondition(wait);
    }
    wait.outcome_ = Wait::Outcome::Ready;
    return Verdict::Resume;
}

RoutineScheduler::Verdict RoutineScheduler::PollCondition(Wait& wait)
{
    try
    {
        if (!wait.ConditionHolds())
        {
            return Verdict::Keep;
        }
    }
    catch (...)
    {
        // The routine asked the question, so the routine gets the answer, at its wait.
        wait.error_ = std::current_exception();
        wait.outcome_ = Wait::Outcome::Failed;
        return Verdict::Resume;
    }
    wait.outcome_ = Wait::Outcome::Ready;
    return Verdict::Resume;
}

bool RoutineScheduler::Walk(bool ownerGoneOnly, double now)
{
    resuming_ = true;
    // Everything listed so far is looked at now; whatever gets listed while we walk lands in the
    // fresh waits_ and waits for the next walk.
    assert(polling_.empty());
    std::swap(polling_, waits_);
    bool acted = false;
    size_t kept = 0;
    for (size_t i = 0; i < polling_.size(); ++i)
    {
        Wait* wait = polling_[i];
        if (!wait)
        {
            continue;
        }
        polling_[i] = nullptr;
        const Verdict verdict =
            ownerGoneOnly && !wait->routine_->owner.IsCancelled() ? Verdict::Keep : Examine(*wait, now);
        if (verdict == Verdict::Keep)
        {
            polling_[kept++] = wait;
            continue;
        }
        acted = true;
        wait->listed_ = false;
        // Resuming or dropping ends the frame the wait lives in; take what we need first.
        Routine& routine = *wait->routine_;
        std::coroutine_handle<> handle = wait->handle_;
        if (verdict == Verdict::Drop)
        {
            Drop(routine);
        }
        else
        {
            RunRoutine(routine, handle);
        }
    }
    polling_.resize(kept);
    // Waits that are still pending keep their place ahead of the ones registered just now.
    polling_.insert(polling_.end(), waits_.begin(), waits_.end());
    waits_.clear();
    std::swap(polling_, waits_);
    resuming_ = false;
    return acted;
}

void RoutineScheduler::RunRoutine(Routine& routine, std::coroutine_handle<> handle)
{
    Routine* previous = std::exchange(current_, &routine);
    handle.resume();
    current_ = previous;
    if (routine.task.IsDone())
    {
        Retire(routine);
    }
}

void RoutineScheduler::Retire(Routine& routine)
{
    if (const std::exception_ptr& error = routine.task.handle_.promise().Exception())
    {
        try
        {
            std::rethrow_exception(error);
        }
        catch (const OperationCancelled&)
        {
            // Its owner went away and it unwound: that is a normal end, not a failure.
        }
        catch (const std::exception& e)
        {
            Log::Format("Routine failed: {}", e.what());
        }
        catch (...)
        {
            Log::Write("Routine failed: unknown exception");
        }
    }
    Detach(routine);
}

void RoutineScheduler::Drop(Routine& routine)
{
    // Destroying the frames runs the destructors of their locals, which may start or cancel other
    // routines; by then this one is no longer on the list.
    std::unique_ptr<Routine> dropped = Detach(routine);
    dropped.reset();
}

std::unique_ptr<RoutineScheduler::Routine> RoutineScheduler::Detach(Routine& routine)
{
    // Move the last routine into the gap so removal stays O(1); order among routines does not
    // matter, only the order of waits does.
    const size_t index = routine.index;
    assert(index < routines_.size() && routines_[index].get() == &routine);
    std::unique_ptr<Routine> taken = std::move(routines_[index]);
    if (index + 1 != routines_.size())
    {
        routines_[index] = std::move(routines_.back());
        routines_[index]->index = index;
    }
    routines_.pop_back();
    return taken;
}

void RoutineScheduler::List(Wait& wait)
{
    wait.listed_ = true;
    waits_.push_back(&wait);
}

void RoutineScheduler::Unlist(Wait& wait)
{
    // Only reached if a waiting frame is destroyed by something other than this scheduler,
    // which the ownership rules rule out; kept so such a bug cannot leave a dangling entry.
    for (auto* list : {&waits_, &polling_})
    {
        auto found = std::find(list->begin(), list->end(), &wait);
        if (found != list->end())
        {
            *found = nullptr;
        }
    }
    wait.listed_ = false;
}

// --- Wait ---------------------------------------------------------------------------------

RoutineScheduler::Wait::~Wait()
{
    if (listed_)
    {
        scheduler_->Unlist(*this);
    }
}

void RoutineScheduler::Wait::await_suspend(std::coroutine_handle<> handle)
{
    assert(scheduler_->current_ && "a wait must be awaited from a routine started on the same scheduler");
    routine_ = scheduler_->current_;
    handle_ = handle;
    if (kind_ == Kind::Delay)
    {
        dueTime_ = scheduler_->now_() + seconds_;
    }
    scheduler_->List(*this);
}

void RoutineScheduler::Wait::await_resume()
{
    switch (outcome_)
    {
    case Outcome::Cancelled:
        throw OperationCancelled();
    case Outcome::Failed:
        std::rethrow_exception(error_);
    case Outcome::Pending:
    case Outcome::Ready:
        break;
    }
}

RoutineScheduler::Wait Delay(RoutineScheduler& scheduler, double seconds, CancellationToken token)
{
    return RoutineScheduler::Wait(scheduler, RoutineScheduler::Wait::Kind::Delay, std::move(token), seconds,
                                  {}, false);
}

RoutineScheduler::Wait WaitUntil(RoutineScheduler& scheduler, std::function<bool()> condition,
                                 CancellationToken token)
{
    assert(condition && "WaitUntil needs a condition");
    return RoutineScheduler::Wait(scheduler, RoutineScheduler::Wait::Kind::Condition, std::move(token), 0.0,
                                  std::move(condition), false);
}

RoutineScheduler::Wait WaitWhile(RoutineScheduler& scheduler, std::function<bool()> condition,
                                 CancellationToken token)
{
    assert(condition && "WaitWhile needs a condition");
    return RoutineScheduler::Wait(scheduler, RoutineScheduler::Wait::Kind::Condition, std::move(token), 0.0,
                                  std::move(condition), true);
}

RoutineScheduler::Wait NextFrame(RoutineScheduler& scheduler, CancellationToken token)
{
    return RoutineScheduler::Wait(scheduler, RoutineScheduler::Wait::Kind::NextFrame, std::move(token), 0.0,
                                  {}, false);
}

} // namespace engine
