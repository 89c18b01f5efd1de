#pragma once
// Values that tell their subscribers when they change: health, score, the selected item, a cooldown's
// end time. ReadOnlyValue is what a component hands out (read it, subscribe to it); ObservableValue adds
// Set for the owner; DerivedValue (DerivedValue.h) computes one from others.
//
// Semantics:
// - Subscribe calls the new callback at once, synchronously, with the current value.
// - Set notifies only when the new value differs (operator!=) from the held one, so T needs == (or !=).
//   A float NaN never equals itself, so setting NaN always notifies.
// - Callbacks run synchronously, in subscription order, and get a reference to the held value.
//
// Re-entrancy (see SubscriberList.h for the shared rules): callbacks may subscribe, dispose any
// subscription (their own included), Set this value again or destroy their owner. A Set from inside a
// callback notifies everyone at once with the new value; the outer pass then stops, since every callback
// it had not reached yet has just received that newer value. The latest value wins: nobody is handed a
// stale value, or the same value twice, and a value superseded mid-pass may be skipped by later
// callbacks. A callback running when a nested Set happens sees its `const T&` argument change too: it
// refers to the held value. Destroying the value itself while it notifies is not supported.
//
// Values are neither copyable nor movable: subscribers and derived values hold on to this object.
#include "engine/core/SubscriberList.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine
{

template <class T> class ReadOnlyValue
{
  public:
    using Callback = std::function<void(const T&)>;

    ReadOnlyValue(const ReadOnlyValue&) = delete;
    ReadOnlyValue& operator=(const ReadOnlyValue&) = delete;
    virtual ~ReadOnlyValue() = default;

    const T& Value() const { return value_; }

    // Calls `callback` now with the current value, then on every change until the subscription ends.
    [[nodiscard]] Subscription Subscribe(Callback callback) const
    {
        return subscribers_->AddAndCall(std::move(callback), value_);
    }

    size_t SubscriberCount() const { return subscribers_->LiveCount(); }

  protected:
    explicit ReadOnlyValue(T initial)
        : value_(std::move(initial)), subscribers_(std::make_shared<detail::SubscriberList<const T&>>())
    {
    }

    // Stores `value` and notifies, unless it equals the held one.
    void Assign(T value)
    {
        if (!(value_ != value))
        {
            return;
        }
        value_ = std::move(value);
        subscribers_->NotifyLatest(value_);
    }

  private:
    T value_;
    std::shared_ptr<detail::SubscriberList<const T&>> subscribers_;
};

template <class T> class ObservableValue : public ReadOnlyValue<T>
{
  public:
    ObservableValue() : ReadOnlyValue<T>(T{}) {}
    explicit ObservableValue(T initial) : ReadOnlyValue<T>(std::move(initial)) {}

    void Set(T value) { this->Assign(std::move(value)); }
};

} // namespace engine
