#pragma once
// A value computed from other values, kept up to date as they change:
//
//     DerivedValue<int> total([&] { return coins.Value() + gems.Value(); }, coins, gems);
//     DerivedValue<bool> alive([&] { return health.Value() > 0; }, health);
//
// The compute function reads its sources itself; the source list says when to run it again. It runs
// once on construction and again on every notification of any source. The derived value notifies its
// own subscribers only when its own result changes (operator!=), so `alive` above stays quiet while
// health goes 100 -> 90.
//
// Order: when a source changes, the source's earlier subscribers run first, then this value recomputes
// (at the place where it subscribed in the source's order, i.e. where it was constructed), then this
// value's own subscribers run, and only then the source's later subscribers. There is no glitch
// avoidance: in a diamond (C derived from A and B, both derived from S) C may briefly compute from one
// updated and one stale input before settling.
//
// Construction notifies nobody: the initial value is computed once, not once per source. The sources
// must outlive the compute function's use of them; the subscriptions themselves are safe either way, so
// a source destroyed first simply stops updating this value. Re-entrancy follows ObservableValue.h.
#include "engine/core/ObservableValue.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine
{

template <class R> class DerivedValue final : public ReadOnlyValue<R>
{
  public:
    template <class... S>
    explicit DerivedValue(std::function<R()> compute, const ReadOnlyValue<S>&... sources)
        : ReadOnlyValue<R>(compute()), compute_(std::move(compute))
    {
        static_assert(sizeof...(S) > 0, "a derived value needs at least one source, or it never changes");
        sources_.reserve(sizeof...(S));
        // Each source hands the new callback its current value at once; the value computed above already
        // accounts for it, so those first calls are skipped.
        (sources_.push_back(sources.Subscribe(
             [this](const S&)
             {
                 if (subscribed_)
                 {
                     this->Assign(compute_());
                 }
             })),
         ...);
        subscribed_ = true;
    }

  private:
    std::function<R()> compute_;
    // Declared after compute_ so the subscriptions end before the function they call is destroyed.
    std::vector<Subscription> sources_;
    bool subscribed_ = false;
};

} // namespace engine
