#include "game/match/EndGamePopup.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace game
{

void EndGamePopup::OnStart()
{
    StartRoutine(OpenInfoLater());
}

engine::Task<void> EndGamePopup::OpenInfoLater()
{
    auto wait = engine::Delay(GetWorld().Routines(), static_cast<double>(timeToOpenInfo),
                              _cancellationTokenSource.Token());
    co_await wait;
    if (!_cancellationTokenSource.IsCancelled())
    {
        ShowInfo();
    }
}

void EndGamePopup::ShowInfo()
{
    // The first switch cancels the source; whatever comes after it (the timer, a second tap within
    // the same frame) finds it cancelled and leaves the one results popup alone.
    if (_cancellationTokenSource.IsCancelled() || IsDestroyed())
    {
        return;
    }
    _cancellationTokenSource.Cancel();
    engine::World& world = GetWorld();
    if (const engine::SceneObject* model = infoPopup.Root())
    {
        engine::Canvas* canvas = Object().GetComponentInParent<engine::Canvas>();
        world.Instantiate(*model, std::nullopt, canvas ? &canvas->GetTransform() : nullptr);
    }
    else
    {
        engine::Log::Write(Object().Path() + ": no infoPopup template; the results are not shown");
    }
    world.Destroy(Object());
}

} // namespace game
