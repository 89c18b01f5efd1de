#include "engine/core/SubscriptionBag.h"

#include <utility>

namespace engine
{

SubscriptionBag& SubscriptionBag::operator=(SubscriptionBag&& other) noexcept
{
    if (this != &other)
    {
        Clear();
        subscriptions_ = std::move(other.subscriptions_);
        other.subscriptions_.clear();
    }
    return *this;
}

void SubscriptionBag::Add(Subscription&& subscription)
{
    subscriptions_.push_back(std::move(subscription));
}

void SubscriptionBag::Clear()
{
    // Ending a subscription destroys its callback, whose captures may reach back into this bag (add to
    // it, clear it again). Work on a detached vector so the member stays consistent throughout.
    std::vector<Subscription> ending = std::move(subscriptions_);
    subscriptions_.clear();
    ending.clear();
}

} // namespace engine
