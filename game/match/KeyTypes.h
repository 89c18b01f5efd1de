#pragma once

namespace game
{

// Registers the star badges, the keys, the key range, the locked chests and the match counters (badge icons, key
// label) with the engine's type registry. Safe to call twice.
void RegisterKeyTypes();

} // namespace game
