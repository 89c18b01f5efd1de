#pragma once
// The handle every Subscribe returns. While it lives the callback stays attached; when it is destroyed
// or disposed the callback is detached. It holds only a weak reference to the subscriber list, so it may
// outlive the observable it came from: disposing it then does nothing. Move-only, so exactly one owner
// decides when a callback ends.
#include <cstdint>
#include <memory>

namespace engine
{

namespace detail
{
// The non-template face of every subscriber list, so one handle type serves every observable.
class SubscriberListBase
{
  public:
    virtual ~SubscriberListBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
} // namespace detail

class Subscription
{
  public:
    // Attached to nothing; disposing it does nothing.
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriberListBase> list, uint64_t id);
    Subscription(Subscription&& other) noexcept;
    // Ends the subscription this handle held before taking over the other one.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    // Detaches the callback. Safe to call twice, from inside any notification, or after the observable
    // is gone.
    void Dispose();

    // True while the callback is attached to a living observable.
    bool IsActive() const { return id_ != 0 && !list_.expired(); }

  private:
    std::weak_ptr<detail::SubscriberListBase> list_;
    uint64_t id_ = 0;
};

} // namespace engine
