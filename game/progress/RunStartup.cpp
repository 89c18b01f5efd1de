/*
 * Loads the game configuration and then the first scene, returning 0 on success and 1, with a log
 * line, when either step fails.
 */
#include "game/progress/RunStartup.h"

#include "game/progress/GameConfigModel.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <string>

namespace game
{

int RunStartup(engine::World& world, const std::optional<std::string>& scene)
{
    std::string error;
    if (!LoadGameConfig(world, &error))
    {
        engine::Log::Write("The game cannot start: " + error);
        return 1;
    }
    // Without a scene name, the scene at index 0 is loaded.
    const engine::LoadResult result = scene ? world.LoadScene(*scene) : world.LoadScene(0);
    if (!result)
    {
        engine::Log::Write("The game cannot start: " + result.error);
        return 1;
    }
    return 0;
}

} // namespace game
