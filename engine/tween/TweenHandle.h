#pragma once
// What starting a tween gives back: attach a completion callback, or kill it.
// A handle outliving its tween is harmless; every call on it does nothing.
#include <functional>
#include <memory>

namespace engine
{

struct TweenState;

class TweenHandle
{
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // Called once, right after the tween has set its final value. Replaces an earlier callback.
    // Never called for a tween that is killed or whose object is destroyed.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ends the tween where it is, without its completion callback.
    void Kill();
    // True until the tween completes or ends otherwise.
    bool IsActive() const;

  private:
    std::weak_ptr<TweenState> state_;
};

} // namespace engine
