#pragma once
// Holds many subscriptions and ends them all together: when the bag is cleared or destroyed. Scene
// objects and components keep one so their callbacks end with their lifetime.
#include "engine/core/Subscription.h"

#include <cstddef>
#include <vector>

namespace engine
{

class SubscriptionBag
{
  public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) noexcept = default;
    // Ends the subscriptions this bag held before taking over the other bag's.
    SubscriptionBag& operator=(SubscriptionBag&& other) noexcept;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { Clear(); }

    void Add(Subscription&& subscription);

    // Ends every subscription in the bag. Safe from inside a notification of any of them.
    void Clear();

    size_t Count() const { return subscriptions_.size(); }
    bool IsEmpty() const { return subscriptions_.empty(); }

  private:
    std::vector<Subscription> subscriptions_;
};

} // namespace engine
