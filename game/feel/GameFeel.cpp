/*
 * Turns hit feedback on for a world by adding HitFeel.
 */
#include "game/feel/GameFeel.h"

#include "game/feel/HitFeel.h"

#include "engine/scene/World.h"

namespace game
{

void InstallFeel(engine::World& world)
{
    world.AddSystem<HitFeel>(world);
}

} // namespace game
