#include "game/GameSetup.h"

#include "engine/animation/SimulationTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/progress/RunStartup.h"

namespace game
{

void InstallGame(engine::World& world)
{
    engine::RegisterPhysicsTypes();
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    RegisterGameTypes();
    // Order matters within a phase: tweens and animators move things before the UI lays out.
    world.AddSystem<engine::PhysicsSystem>(world);
    engine::AddSimulationSystems(world);
    engine::AddUiSystems(world);
}

int StartGame(engine::World& world, const std::optional<std::string>& scene)
{
    return RunStartup(world, scene);
}

} // namespace game
