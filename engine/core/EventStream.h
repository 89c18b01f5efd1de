#pragma once
// Something that happens rather than something that is: a button click, a hit, a level finished.
// No current value, so subscribing calls nothing; every Publish reaches every subscriber.
//
//     EventStream<> clicked;                  clicked.Publish();
//     EventStream<int, Vec2> damaged;         damaged.Publish(amount, where);
//
// Re-entrancy follows SubscriberList.h with event semantics: a Publish from inside a subscriber is
// delivered to everyone at once, then the outer Publish carries on with its own arguments, so the
// subscribers after the one that published see the nested event first. Destroying the stream while it
// publishes is not supported.
#include "engine/core/SubscriberList.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine
{

template <class... Args> class EventStream
{
  public:
    using Callback = std::function<void(const Args&...)>;

    EventStream() : subscribers_(std::make_shared<detail::SubscriberList<const Args&...>>()) {}
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    void Publish(const Args&... args) { subscribers_->Notify(args...); }

    [[nodiscard]] Subscription Subscribe(Callback callback) const
    {
        return subscribers_->Add(std::move(callback));
    }

    size_t SubscriberCount() const { return subscribers_->LiveCount(); }

  private:
    std::shared_ptr<detail::SubscriberList<const Args&...>> subscribers_;
};

} // namespace engine
