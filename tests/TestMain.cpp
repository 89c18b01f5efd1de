#include "game/GameTypes.h"

#include "engine/SimulationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Every type a shipped file may name: the catalogue alone pulls in the heroes' templates.
    engine::RegisterPhysicsTypes();
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    game::RegisterGameTypes();
    return RUN_ALL_TESTS();
}
