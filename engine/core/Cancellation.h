#pragma once
// Cancellation sources and tokens. A token is a cheap shared view of a source;
// callbacks registered on it run once, synchronously, when the source is cancelled.
// Every scene object owns a source that is cancelled when the object is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

namespace detail
{
struct CancellationState
{
    bool cancelled = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
} // namespace detail

// Ends a callback registration when it goes out of scope.
class CancellationRegistration
{
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : state_(std::move(state)), id_(id)
    {
    }
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Reset(); }
    void Reset();

private:
    std::weak_ptr<detail::CancellationState> state_;
    uint64_t id_ = 0;
};

class CancellationToken
{
public:
    // A token that never fires.
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    bool IsCancelled() const { return state_ && state_->cancelled; }
    bool CanBeCancelled() const { return state_ != nullptr; }

    // Runs `callback` when the source is cancelled; at once if it already is.
    [[nodiscard]] CancellationRegistration OnCancelled(std::function<void()> callback) const;

    static CancellationToken None() { return {}; }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource
{
public:
    CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

    void Cancel();
    bool IsCancelled() const { return state_->cancelled; }
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

// Thrown by a wait whose token was cancelled. Routines may catch it.
class OperationCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

} // namespace engine
