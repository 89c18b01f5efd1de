#include "game/progress/SceneSwitch.h"

#include "game/progress/LoadingScreen.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneWaits.h"
#include "engine/scene/World.h"

#include <memory>

namespace game
{

namespace
{
// The kept loading screen; before the first one has started (a switch asked for on the very frame a
// scene loaded), the first one in the loaded scenes.
LoadingScreen* FindLoadingScreen(engine::World& world)
{
    if (LoadingScreen* kept = LoadingScreen::Instance(world))
    {
        return kept;
    }
    return world.FindFirst<LoadingScreen>();
}
} // namespace

void SceneSwitch::Start(engine::World& world, std::string sceneName)
{
    world.Routines().Start(Run(world, std::move(sceneName), -1));
}

void SceneSwitch::Start(engine::World& world, int buildIndex)
{
    world.Routines().Start(Run(world, std::string(), buildIndex));
}

engine::Task<void> SceneSwitch::Run(engine::World& world, std::string sceneName, int buildIndex)
{
    if (LoadingScreen* screen = FindLoadingScreen(world))
    {
        screen->ShowLoadingScreen();
    }
    std::shared_ptr<engine::SceneLoadOperation> load =
        sceneName.empty() ? world.LoadSceneAsync(buildIndex) : world.LoadSceneAsync(sceneName);
    auto wait = engine::WaitForLoad(world.Routines(), load);
    co_await wait;
    // Looked up again: the copy the new scene brought along has removed itself by now (starts run
    // before routines), and the screen found before the load may have been replaced.
    if (LoadingScreen* screen = FindLoadingScreen(world))
    {
        screen->HideLoadingScreen();
    }
}

} // namespace game
