#include "game/GameSetup.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"

namespace game
{

void InstallGame(engine::World& /*world*/)
{
    RegisterGameTypes();
}

int StartGame(engine::World& world, const std::optional<std::string>& scene)
{
    engine::LoadResult result = scene ? world.LoadScene(*scene) : world.LoadScene(0);
    if (!result)
    {
        engine::Log::Write("The game cannot start: " + result.error);
        return 1;
    }
    return 0;
}

} // namespace game
