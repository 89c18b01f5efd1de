#pragma once

namespace game
{

// Registers the stat growth per level, the character HUD (health bar, level label, experience bar)
// and the pick-up ranges with the item base with the engine's type registry. Safe to call twice.
void RegisterLevelUpHudTypes();

} // namespace game
