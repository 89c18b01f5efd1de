#include "app/HeroPick.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/spawning/PlayerSpawner.h"

namespace app
{

HeroPick::HeroPick(engine::World& world, std::string hero) : world_(world), hero_(std::move(hero))
{
    if (const engine::Scene* scene = world.ActiveScene())
    {
        closed_ = scene->UnloadToken();
    }
}

void HeroPick::EndFrame()
{
    const engine::Scene* scene = world_.ActiveScene();
    if (!scene || (closed_.CanBeCancelled() && !closed_.IsCancelled()))
    {
        return;
    }
    closed_ = scene->UnloadToken();
    if (world_.FindFirst<game::PlayerSpawner>(true))
    {
        std::string error;
        if (!game::PlayerSpawner::Pick(world_, hero_, error))
        {
            // The hero was in the catalogue at the start: this scene's spawner reads another one.
            world_.ReportFatalFailure("scene " + scene->Name() + ": " + error);
        }
    }
}

} // namespace app
