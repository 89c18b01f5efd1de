/*
 * Advances the running tweens of one world, writing each one's eased value to its object or
 * setter. Start stamps the tween with the current game time and appends it to the list;
 * FrameUpdate turns elapsed time into progress, sends it through EaseValue and Apply, then fires
 * completion callbacks. The `finished` flag is shared with the handles, and list entries are
 * erased only after the update loop.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine
{

namespace
{
// Move and Rotate use `object` unchecked, so such tweens must have `needsTarget` set. On the last
// step the target is written directly, free of interpolation rounding. Before that `eased` may
// exceed 1: going from 0 to 10, an eased 1.1 writes 11.
void Apply(TweenState& tween, SceneObject* object, float eased, bool last)
{
    switch (tween.kind)
    {
    case TweenState::Kind::Move:
    {
        glm::vec3 p = last ? tween.toPosition : glm::mix(tween.fromPosition, tween.toPosition, eased);
        // This covers the last step too, so a snapped move to 2.4 ends at 2.
        if (tween.snapping)
        {
            p = glm::round(p);
        }
        object->GetTransform().SetPosition(p);
        break;
    }
    case TweenState::Kind::Rotate:
        object->GetTransform().SetRotation(last ? tween.toRotation
                                                : glm::slerp(tween.fromRotation, tween.toRotation, eased));
        break;
    case TweenState::Kind::Float:
        if (tween.setter)
        {
            tween.setter(last ? tween.toValue : tween.fromValue + (tween.toValue - tween.fromValue) * eased);
        }
        break;
    }
}
} // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world)
{
    if (TweenSystem* system = world.GetSystem<TweenSystem>())
    {
        return *system;
    }
    return world.AddSystem<TweenSystem>(world);
}

TweenHandle TweenSystem::Start(std::shared_ptr<TweenState> tween)
{
    assert(tween && "starting a null tween");
    tween->startTime = world_.Time().Now();
    // Made before the push, which moves the pointer out of `tween`.
    TweenHandle handle{std::weak_ptr<TweenState>(tween)};
    tweens_.push_back(std::move(tween));
    return handle;
}

void TweenSystem::FrameUpdate()
{
    const double now = world_.Time().Now();
    // Taken before the loop so tweens appended by callbacks wait for the next update.
    const size_t count = tweens_.size();
    bool anyFinished = false;
    for (size_t i = 0; i < count; ++i)
    {
        // A copy: the callbacks below may start tweens and grow the list.
        std::shared_ptr<TweenState> tween = tweens_[i];
        if (tween->finished)
        {
            anyFinished = true;
            continue;
        }
        SceneObject* object = tween->target.Get();
        if (tween->needsTarget && !object)
        {
            // Its object is gone: end quietly, the callback would only touch what died.
            tween->finished = true;
            tween->onComplete = nullptr;
            anyFinished = true;
            continue;
        }
        const double elapsed = now - tween->startTime;
        const bool last = tween->duration <= 0.0f || elapsed >= tween->duration;
        // With duration 2, a tween started at 10 has progress 0.25 at 10.5. Zero or negative
        // durations count as last, so they never reach the division.
        const float progress = last ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / tween->duration);
        Apply(*tween, object, EaseValue(tween->ease, progress), last);
        // A setter may have killed its own tween during Apply; then no callback runs.
        if (last && !tween->finished)
        {
            tween->finished = true;
            anyFinished = true;
            // Moved to a local so that a callback calling Kill on its own handle does not destroy
            // the function while it runs.
            auto callback = std::move(tween->onComplete);
            tween->onComplete = nullptr;
            if (callback)
            {
                callback();
            }
        }
        anyFinished = anyFinished || tween->finished;
    }
    if (!anyFinished)
    {
        return;
    }
    // Stable, so the survivors keep writing in start order.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->finished; }),
                  tweens_.end());
}

// Counts instead of taking the list's size, because killed tweens stay listed until an update
// erases them.
size_t TweenSystem::ActiveCount() const
{
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->finished; }));
}

} // namespace engine
