#pragma once

namespace game
{

// Registers the spawning components (spawn areas, the enemy spawners, the player spawner, the
// delayed creator, the object spawner and the death droppers) with the engine's type registry.
// Safe to call twice.
void RegisterSpawningTypes();

} // namespace game
