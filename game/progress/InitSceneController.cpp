#include "game/progress/InitSceneController.h"

#include "game/progress/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <string>

namespace game
{

void InitSceneController::OnCreated()
{
    engine::World& world = GetWorld();
    engine::Analytics& analytics = AnalyticsService::Of(world).Analytics();
    analytics.EnableCrashReports();
    // Runs on the service's worker thread: it may only log. The service outlives it (it joins its
    // workers when it is destroyed), so holding a pointer to it is safe.
    analytics.CheckDependenciesAsync([service = &analytics](bool /*ok*/)
                                     { service->LogEvent(AppOpenEvent); });

    // Destroys this object along with the rest of the start-up scene; touch no member after it.
    const engine::LoadResult result = world.LoadScene(LobbySceneName);
    if (!result)
    {
        engine::Log::Format("Start-up could not open the scene \"{0}\"; the start-up scene stays",
                            LobbySceneName);
        // Nothing can be reached from the start-up scene: the game cannot go on, and a headless run
        // must not end as if all were well.
        world.ReportFatalFailure("Cannot open \"" + std::string(LobbySceneName) + "\": " + result.error);
    }
}

} // namespace game
