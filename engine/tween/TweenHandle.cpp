/*
 * Reaches the tween through a weak pointer locked afresh on each call, so an empty or expired
 * handle falls through every method.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenState.h"

namespace engine
{

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (auto state = state_.lock(); state && !state->finished)
    {
        state->onComplete = std::move(callback);
    }
    return *this;
}

void TweenHandle::Kill()
{
    if (auto state = state_.lock())
    {
        // FrameUpdate skips the tween from here on.
        state->finished = true;
        // Drop captures now rather than at the next update.
        state->onComplete = nullptr;
    }
}

bool TweenHandle::IsActive() const
{
    auto state = state_.lock();
    return state && !state->finished;
}

} // namespace engine
