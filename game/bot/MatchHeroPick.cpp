/*
 * Gives each scene holding a PlayerSpawner the run's hero. Start picks for the scene already open
 * and adds the system only if that succeeds; EndFrame then picks for each scene that becomes
 * active later, using the unload token in closed_ to tell a new scene from the one already
 * handled.
 */
#include "game/bot/MatchHeroPick.h"

#include "game/spawning/PlayerSpawner.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace game
{

bool MatchHeroPick::Start(engine::World& world, const std::string& hero, std::string& error)
{
    if (world.FindFirst<PlayerSpawner>(true) && !PlayerSpawner::Pick(world, hero, error))
    {
        return false;
    }
    world.AddSystem<MatchHeroPick>(world, hero);
    return true;
}

MatchHeroPick::MatchHeroPick(engine::World& world, std::string hero) : world_(world), hero_(std::move(hero))
{
    if (const engine::Scene* scene = world.ActiveScene())
    {
        closed_ = scene->UnloadToken();
    }
}

void MatchHeroPick::EndFrame()
{
    const engine::Scene* scene = world_.ActiveScene();
    // A cancellable token not yet cancelled means the scene last handled is still open, so the
    // pick is not repeated.
    if (!scene || (closed_.CanBeCancelled() && !closed_.IsCancelled()))
    {
        return;
    }
    closed_ = scene->UnloadToken();
    if (world_.FindFirst<PlayerSpawner>(true))
    {
        std::string error;
        if (!PlayerSpawner::Pick(world_, hero_, error))
        {
            // A run that started before any match learns only here whether the catalogue has the hero.
            world_.ReportFatalFailure("scene " + scene->Name() + ": " + error);
        }
    }
}

} // namespace game
