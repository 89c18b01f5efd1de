#include "game/GameSetup.h"

#include "engine/SimulationTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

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

} // namespace game
