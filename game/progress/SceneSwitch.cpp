#include "game/progress/SceneSwitch.h"

#include "game/progress/LoadingScreen.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneWaits.h"
#include "engine/scene/World.h"

#include <memory>
#include <unordered_set>

namespace game
{

namespace
{
// Worlds with a switch under way. Main thread only. An entry lives exactly as long as the frame of
// the switch's routine (see SwitchUnderWay), and every such frame is gone before its World is, so
// a World address reused later never finds a stale entry.
std::unordered_set<const engine::World*>& Switching()
{
    static std::unordered_set<const engine::World*> worlds;
    return worlds;
}

class SwitchUnderWay
{
  public:
    explicit SwitchUnderWay(const engine::World& world) : world_(&world) { Switching().insert(world_); }
    ~SwitchUnderWay() { Switching().erase(world_); }
    SwitchUnderWay(const SwitchUnderWay&) = delete;
    SwitchUnderWay& operator=(const SwitchUnderWay&) = delete;

  private:
    const engine::World* world_;
};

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

bool SceneSwitch::IsSwitching(const engine::World& world)
{
    return Switching().contains(&world);
}

bool SceneSwitch::Start(engine::World& world, std::string sceneName)
{
    if (IsSwitching(world))
    {
        return false;
    }
    world.Routines().Start(Run(world, std::move(sceneName), -1));
    return true;
}

bool SceneSwitch::Start(engine::World& world, int buildIndex)
{
    if (IsSwitching(world))
    {
        return false;
    }
    world.Routines().Start(Run(world, std::string(), buildIndex));
    return true;
}

engine::Task<void> SceneSwitch::Switch(engine::World& world, std::string sceneName)
{
    auto run = Run(world, std::move(sceneName), -1);
    co_await run;
}

engine::Task<void> SceneSwitch::Switch(engine::World& world, int buildIndex)
{
    auto run = Run(world, std::string(), buildIndex);
    co_await run;
}

engine::Task<void> SceneSwitch::Run(engine::World& world, std::string sceneName, int buildIndex)
{
    if (IsSwitching(world))
    {
        co_return;
    }
    const SwitchUnderWay underWay(world);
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
    LoadingScreen* screen = FindLoadingScreen(world);
    if (!load->Result())
    {
        const std::string target =
            sceneName.empty() ? "scene " + std::to_string(buildIndex) : '"' + sceneName + '"';
        const std::string line = "Cannot open " + target + ": " + load->Result().error;
        engine::Log::Write(line);
        world.ReportFatalFailure(line);
        if (screen)
        {
            screen->ShowLoadFailure(line);
        }
        co_return;
    }
    if (screen)
    {
        screen->HideLoadingScreen();
    }
}

} // namespace game
