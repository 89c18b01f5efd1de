#pragma once

namespace engine
{
class World;
}

namespace game
{

// Registers every engine and game type and adds the engine's systems to `world`.
void InstallGame(engine::World& world);

} // namespace game
