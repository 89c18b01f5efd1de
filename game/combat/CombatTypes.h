#pragma once

namespace game
{

// Registers the combat components (mortal characters, targets and the ranges that find them, the
// floating value labels, the range ring, spin and billboard) with the engine's type registry.
// Safe to call twice.
void RegisterCombatTypes();

} // namespace game
