#pragma once

namespace game
{

// Registers the animation relays, the weapon set-up, the effect switches and
// the hazards (traps, ricochets, damage areas) with the engine's type
// registries. Safe to call twice.
void RegisterRelayAndTrapTypes();

} // namespace game
