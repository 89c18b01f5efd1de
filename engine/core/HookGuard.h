#pragma once
// Game code that throws must not take the frame down with it. Every place the
// engine calls into game code (frame hooks, trigger callbacks, animation
// events, pointer handlers, subscribers) runs the call through a HookGuard: an
// exception ends that one call, is written to the log with the hook and what it
// ran on, and the caller goes on with the next call.
//
//     "OnUpdate failed on \"Hero\" (PlayerController): no weapon"
//     "A subscriber failed in OnPointerClick on \"Canvas/Play\" (Button): boom"
//
// Cost: a guard is made once per dispatch loop, not per call; each call stores
// its hook and subject, and the try block costs nothing until something throws.
// The subject is only described (its path built) when a call fails.
//
// Guards nest: the innermost live one on this thread is what a subscriber list
// names when one of its callbacks fails, so the line says where it ran.
#include <string>
#include <string_view>
#include <utility>

namespace engine
{

class HookGuard;

namespace detail
{
// The innermost live guard on this thread.
constinit inline thread_local HookGuard* innermostHookGuard = nullptr;
} // namespace detail

class HookGuard
{
  public:
    // Names a subject in failure lines; only called when something failed.
    using Describe = std::string (*)(const void* subject);

    // `hook`: what Run(subject, call) reports, for loops that call one hook on many subjects.
    explicit HookGuard(Describe describe, std::string_view hook = {}) noexcept
        : describe_(describe), hook_(hook), outer_(detail::innermostHookGuard)
    {
        detail::innermostHookGuard = this;
    }
    ~HookGuard() { detail::innermostHookGuard = outer_; }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

    // Calls `call`, the hook `hook` of `subject`; whatever it throws is logged and goes no further.
    template <class F> void Run(std::string_view hook, const void* subject, F&& call)
    {
        hook_ = hook;
        Run(subject, std::forward<F>(call));
    }
    // The same for the hook the guard was made with.
    template <class F> void Run(const void* subject, F&& call)
    {
        subject_ = subject;
        try
        {
            std::forward<F>(call)();
        }
        catch (...)
        {
            ReportFailure();
        }
    }

    // One guarded call, for places that call out once rather than in a loop.
    template <class F>
    static void RunOnce(Describe describe, std::string_view hook, const void* subject, F&& call)
    {
        HookGuard guard(describe);
        guard.Run(hook, subject, std::forward<F>(call));
    }

    // For callers without a subject of their own (subscriber lists), from inside a catch block:
    // logs the exception being handled as "<who> failed", naming the innermost guarded call it ran under.
    static void ReportNestedFailure(std::string_view who) noexcept;

  private:
    void ReportFailure() const noexcept;

    Describe describe_;
    std::string_view hook_;
    const void* subject_ = nullptr;
    HookGuard* outer_;
};

} // namespace engine
