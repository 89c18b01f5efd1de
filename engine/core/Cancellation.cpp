/*
 * Source and tokens share one state holding the flag and the callback list, while a registration
 * holds it weakly and so never keeps it alive. OnCancelled adds an entry under a fresh id, Reset
 * removes it by that id, and Cancel empties the list and runs it.
 */
#include "engine/core/Cancellation.h"

#include <algorithm>

namespace engine
{

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept
{
    if (this != &other)
    {
        // The registration held so far must end before its state and id are overwritten, or it
        // could no longer be removed.
        Reset();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Reset()
{
    if (auto state = state_.lock())
    {
        auto& cbs = state->callbacks;
        cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [&](const auto& entry) { return entry.first == id_; }),
                  cbs.end());
    }
    state_.reset();
    id_ = 0;
}

CancellationRegistration CancellationToken::OnCancelled(std::function<void()> callback) const
{
    if (!state_)
    {
        return {};
    }
    if (state_->cancelled)
    {
        callback();
        return {};
    }
    uint64_t id = state_->nextId++;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state_, id);
}

void CancellationSource::Cancel()
{
    if (state_->cancelled)
    {
        return;
    }
    // Set before any callback runs, so a nested Cancel returns at once and a nested OnCancelled
    // calls its callback directly.
    state_->cancelled = true;
    // Callbacks may register or reset others; run over a snapshot.
    auto callbacks = std::move(state_->callbacks);
    // A moved-from vector has unspecified contents; clearing makes it surely empty.
    state_->callbacks.clear();
    for (auto& [id, callback] : callbacks)
    {
        callback();
    }
}

} // namespace engine
