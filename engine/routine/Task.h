#pragma once
// Task<T>: the coroutine type every game routine is written in.
//
// What it must do: let game flow read top to bottom ("walk there, wait two seconds, open the
// door") while the frame loop stays in charge of when anything runs.
//
// How it works:
// - Lazy. Calling a Task function only builds its frame; nothing runs until the Task is
//   awaited (`T value = co_await Child();`) or handed to RoutineScheduler::Start.
// - Awaiting runs the child at once, from inside the parent's await. A child that finishes
//   without waiting lets the parent simply carry on, so a loop over thousands of children that
//   finish at once never grows the stack. (Returning the child's handle from await_suspend would
//   rely on the compiler turning symmetric transfer into a tail call, which g++ does not do at
//   -O0, so Debug and ASan builds would overflow.)
// - A child that finishes later, after a wait, hands control straight back to its parent by
//   symmetric transfer from its final suspend point; the stack then holds at most one frame per
//   level of nesting.
// - An exception that escapes the body is kept in the frame and rethrown at the `co_await`
//   that waited for it.
//
// Ownership, which is the whole point of this file:
// - A Task owns its frame. Destroying the Task destroys the frame, finished or not.
// - A parent owns the children it awaits: the child Task is a local or a temporary inside the
//   parent's frame, so destroying the parent frame destroys the child Task, which destroys the
//   child frame, and so on down to whatever the innermost frame is suspended on.
// - The top of each chain is owned by a RoutineScheduler (see RoutineScheduler.h), so a
//   suspended chain is freed either when its routine finishes or when its scheduler is
//   destroyed. Nobody ever destroys a frame from the inside.
// - Move-only; a moved-from Task is empty and owns nothing.
// - A Task is awaited once: its result is moved out to the awaiting coroutine.
#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine
{

class RoutineScheduler;

template <class T = void> class Task;

namespace detail
{

class TaskPromiseBase
{
  public:
    std::suspend_always initial_suspend() noexcept { return {}; }

    // Hands control back to whoever awaited us. Two cases return to the caller of resume()
    // instead: a detached top-level task (nobody awaits it; the scheduler gets control back),
    // and a child finishing inside the parent's await_suspend (the parent is still in there and
    // carries on by itself).
    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept
        {
            const TaskPromiseBase& promise = self.promise();
            if (promise.runningInline_ || !promise.continuation_)
            {
                return std::noop_coroutine();
            }
            return promise.continuation_;
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    // Runs this promise's coroutine, a child just awaited by `parent`, until it first suspends or
    // finishes. Returns whether it finished.
    template <class Promise>
    bool RunInline(std::coroutine_handle<Promise> self, std::coroutine_handle<> parent)
    {
        continuation_ = parent;
        runningInline_ = true;
        self.resume();
        runningInline_ = false;
        return self.done();
    }
    const std::exception_ptr& Exception() const noexcept { return exception_; }
    void RethrowIfFailed() const
    {
        if (exception_)
        {
            std::rethrow_exception(exception_);
        }
    }

  private:
    std::coroutine_handle<> continuation_;
    std::exception_ptr exception_;
    bool runningInline_ = false;
};

template <class T> class TaskPromise final : public TaskPromiseBase
{
  public:
    Task<T> get_return_object() noexcept;

    template <class U>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { value_.emplace(std::forward<U>(value)); }

    T TakeResult()
    {
        RethrowIfFailed();
        assert(value_.has_value() && "a finished Task without an exception has a value");
        return std::move(*value_);
    }

  private:
    std::optional<T> value_;
};

template <> class TaskPromise<void> final : public TaskPromiseBase
{
  public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() const { RethrowIfFailed(); }
};

} // namespace detail

template <class T> class [[nodiscard]] Task
{
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer or a value");

  public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other)
        {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    bool IsDone() const noexcept { return handle_ && handle_.done(); }

    // The awaiting side of `co_await task`. Lives in the parent's frame for the whole wait.
    class Awaiter
    {
      public:
        explicit Awaiter(Handle child) noexcept : child_(child) {}

        bool await_ready() const noexcept
        {
            assert(child_ && "awaiting an empty (moved-from) Task");
            assert(!child_.done() && "a Task is awaited only once");
            return false;
        }
        // Suspends the parent only if the child is left waiting.
        bool await_suspend(std::coroutine_handle<> parent) noexcept
        {
            return !child_.promise().RunInline(child_, parent);
        }
        T await_resume() { return child_.promise().TakeResult(); }

      private:
        Handle child_;
    };

    Awaiter operator co_await() & noexcept { return Awaiter(handle_); }
    Awaiter operator co_await() && noexcept { return Awaiter(handle_); }

  private:
    // The scheduler starts detached tasks and reads how they ended.
    friend class RoutineScheduler;

    void Destroy() noexcept
    {
        if (handle_)
        {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

namespace detail
{

template <class T> Task<T> TaskPromise<T>::get_return_object() noexcept
{
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept
{
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

} // namespace detail

} // namespace engine
