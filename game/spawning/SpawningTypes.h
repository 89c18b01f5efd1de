#pragma once

namespace game
{

// Registers the spawning components (spawn areas, the enemy spawners, the player spawner and the
// delayed creator) with the engine's type registry. Safe to call twice.
void RegisterSpawningTypes();

} // namespace game
