#pragma once
// The subscriber list behind every observable (values, lists, event streams): an ordered set of
// callbacks that must stay safe while callbacks run and change the list.
//
// Rules, the same for every observable built on it:
// - Callbacks run synchronously, in subscription order.
// - A callback disposed during a notification is not called afterwards, not even later in the same pass.
// - A callback added during a notification is not called by the pass that was running when it was added
//   (a value hands it the current value on subscribe instead). A nested pass that starts after it was
//   added does call it.
// - A notification from inside a callback (a nested Set or Publish) runs at once, to completion, before
//   the outer pass goes on. What the outer pass does next depends on the kind of observable: an event
//   pass carries on with its own arguments (Notify), a value pass stops because the nested pass already
//   brought every remaining callback up to date with the latest value (NotifyLatest).
// - A callback that throws ends there: the failure is logged (HookGuard.h) and the pass goes on with the
//   next callback, so one broken subscriber never leaves the others with a stale value.
// - Destroying the observable that owns this list while it notifies is NOT supported.
//
// How: slots live in a vector sorted by id; each callback sits behind its own unique_ptr so it stays
// put while the vector grows under it. A pass walks the slots by index up to the size it saw when it
// started. Disposal during a pass only marks the slot dead; dead slots are erased, and their callbacks
// destroyed, when the outermost pass ends. A notification therefore allocates nothing.
#include "engine/core/HookGuard.h"
#include "engine/core/Subscription.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::detail
{

template <class... Args>
class SubscriberList final : public SubscriberListBase,
                             public std::enable_shared_from_this<SubscriberList<Args...>>
{
  public:
    using Callback = std::function<void(Args...)>;

    // Attaches `callback` at the end of the order. The list must be owned by a shared_ptr.
    Subscription Add(Callback callback)
    {
        assert(callback && "subscribing an empty callback");
        uint64_t id = nextId_++;
        slots_.push_back(Slot{id, true, std::make_unique<Callback>(std::move(callback))});
        return Subscription(this->weak_from_this(), id);
    }

    // Attaches `callback`, then calls it once with `args`: how a value hands a new subscriber its current
    // value. The callback is attached first so a Set it makes from in there reaches it too.
    Subscription AddAndCall(Callback callback, Args... args)
    {
        Subscription subscription = Add(std::move(callback));
        PassGuard guard(*this);
        Callback& added = *slots_.back().callback;
        Call(added, args...);
        return subscription;
    }

    void Remove(uint64_t id) override
    {
        auto slot = std::lower_bound(slots_.begin(), slots_.end(), id,
                                     [](const Slot& s, uint64_t wanted) { return s.id < wanted; });
        if (slot == slots_.end() || slot->id != id || !slot->live)
        {
            return;
        }
        if (depth_ > 0)
        {
            // It may be the callback that is running right now: keep it alive until the pass ends.
            slot->live = false;
            hasDead_ = true;
            return;
        }
        std::unique_ptr<Callback> callback = std::move(slot->callback);
        slots_.erase(slot);
        // `callback` dies here, once the list is consistent: its captures may subscribe or dispose again.
    }

    // Every callback attached when the pass starts, and still attached when its turn comes, runs once
    // with `args`, even if a nested pass ran meanwhile. For events, where each one counts.
    void Notify(Args... args) { Run<false>(args...); }

    // As Notify, but the pass stops once a nested pass on this list has started: that pass carried a
    // newer value to every callback this one had not reached yet. For values, where only the latest
    // counts, so no callback sees a stale value or the same value twice.
    void NotifyLatest(Args... args) { Run<true>(args...); }

    size_t LiveCount() const
    {
        return static_cast<size_t>(
            std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
    }

  private:
    struct Slot
    {
        uint64_t id = 0;
        bool live = false;
        std::unique_ptr<Callback> callback;
    };

    // Marks a pass in progress; the outermost one sweeps dead slots on the way out, also when a callback
    // throws.
    class PassGuard
    {
      public:
        explicit PassGuard(SubscriberList& list) : list_(list) { ++list_.depth_; }
        PassGuard(const PassGuard&) = delete;
        PassGuard& operator=(const PassGuard&) = delete;
        ~PassGuard()
        {
            if (--list_.depth_ == 0 && list_.hasDead_)
            {
                list_.Sweep();
            }
        }

      private:
        SubscriberList& list_;
    };

    template <bool StopWhenSuperseded> void Run(Args... args)
    {
        PassGuard guard(*this);
        const uint64_t pass = ++passes_;
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i)
        {
            if constexpr (StopWhenSuperseded)
            {
                if (passes_ != pass)
                {
                    return;
                }
            }
            if (!slots_[i].live)
            {
                continue;
            }
            // Take the callback, not the slot: the vector may grow while it runs.
            Call(*slots_[i].callback, args...);
        }
    }

    static void Call(Callback& callback, Args... args)
    {
        try
        {
            callback(args...);
        }
        catch (...)
        {
            HookGuard::ReportNestedFailure("A subscriber");
        }
    }

    void Sweep()
    {
        hasDead_ = false;
        // Rare path (something was disposed mid-notification), so a small allocation is fine here.
        std::vector<std::unique_ptr<Callback>> dead;
        auto kept = slots_.begin();
        for (auto slot = slots_.begin(); slot != slots_.end(); ++slot)
        {
            if (!slot->live)
            {
                dead.push_back(std::move(slot->callback));
            }
            else
            {
                if (kept != slot)
                {
                    *kept = std::move(*slot);
                }
                ++kept;
            }
        }
        slots_.erase(kept, slots_.end());
        // `dead` dies here, once the list is consistent again.
    }

    std::vector<Slot> slots_;
    uint64_t nextId_ = 1;
    uint64_t passes_ = 0;
    int depth_ = 0;
    bool hasDead_ = false;
};

} // namespace engine::detail
