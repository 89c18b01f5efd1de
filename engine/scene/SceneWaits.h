#pragma once
// Routine waits on scene loads and on observable values.
#include "engine/core/ObservableValue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <memory>

namespace engine
{

// Resumes on the frame after the load has completed; read the outcome from `load`.
// A plain awaiter rather than a coroutine: the operation is held by the wait itself.
inline RoutineScheduler::Wait WaitForLoad(RoutineScheduler& scheduler, std::shared_ptr<SceneLoadOperation> load,
                                          CancellationToken token = {})
{
    return WaitUntil(scheduler, [load] { return load->IsDone(); }, std::move(token));
}

// Resumes once `value` has changed (notified) after the wait began; gives the new value.
template <class T>
Task<T> WaitForChange(RoutineScheduler& scheduler, const ReadOnlyValue<T>& value, CancellationToken token = {})
{
    auto changed = std::make_shared<bool>(false);
    auto latest = std::make_shared<T>(value.Value());
    bool initial = true;
    Subscription subscription = value.Subscribe([&initial, changed, latest](const T& v) {
        if (!initial)
        {
            *latest = v;
            *changed = true;
        }
    });
    initial = false;
    // A named wait: g++ 12 may end temporaries of a co_await expression too early.
    auto wait = WaitUntil(scheduler, [changed] { return *changed; }, token);
    co_await wait;
    T result = *latest;
    co_return result;
}

} // namespace engine
