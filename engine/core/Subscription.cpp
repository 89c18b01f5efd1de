#include "engine/core/Subscription.h"

#include <utility>

namespace engine
{

Subscription::Subscription(std::weak_ptr<detail::SubscriberListBase> list, uint64_t id)
    : list_(std::move(list)), id_(id)
{
}

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other)
    {
        Dispose();
        list_ = std::move(other.list_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::Dispose()
{
    // Forget everything before detaching: removing the callback may destroy its captures, and those may
    // own this very handle. After Remove we must not touch `this`.
    std::shared_ptr<detail::SubscriberListBase> list = list_.lock();
    uint64_t id = std::exchange(id_, 0);
    list_.reset();
    if (list && id != 0)
    {
        list->Remove(id);
    }
}

} // namespace engine
