#pragma once

namespace game
{

// Registers the spawning components (spawn areas, the enemy spawner and the player spawner) with
// the engine's type registry. Safe to call twice.
void RegisterSpawningTypes();

} // namespace game
