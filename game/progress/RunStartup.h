#pragma once
#include <optional>
#include <string>

namespace engine
{
class World;
}

namespace game
{

// The game's start-up path, called by the app once the World exists and every type is registered:
// checks that the configuration loads (nothing of the meta game works without it), then opens the
// first scene of the build list, whose InitSceneController moves on to the lobby. `scene` opens that
// scene instead (a developer's shortcut past the start-up scene). Returns 0, or 1 after logging one
// line that says why the game cannot start.
int RunStartup(engine::World& world, const std::optional<std::string>& scene = std::nullopt);

} // namespace game
