#pragma once

namespace game
{

// Registers the abilities, the hero's ability upgrader and the level-up offer panel with the
// engine's type registry. Safe to call twice.
void RegisterAbilityTypes();

} // namespace game
