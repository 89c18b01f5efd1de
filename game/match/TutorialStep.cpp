#include "game/match/TutorialStep.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game
{

engine::Task<void> TutorialStep::WaitUntilClosed()
{
    // Nothing of the panel is read once it may be gone: only its handle.
    const engine::Ref<engine::SceneObject> panel = Object().Handle();
    auto closed = engine::WaitUntil(GetWorld().Routines(), [panel] { return !panel; });
    co_await closed;
}

void TutorialStep::Close()
{
    if (!IsDestroyed())
    {
        GetWorld().Destroy(Object());
    }
}

} // namespace game
