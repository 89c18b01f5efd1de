#pragma once
#include <optional>
#include <string>

namespace engine
{
class World;
}

namespace game
{

// Registers every engine and game type and adds the engine's systems to `world`.
void InstallGame(engine::World& world);

// Runs the start-up path: the first scene of the build list (or `scene`).
// Returns 0, or a non-zero exit status after logging why the game cannot start.
int StartGame(engine::World& world, const std::optional<std::string>& scene);

} // namespace game
