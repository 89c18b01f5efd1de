#pragma once

namespace game
{

// Registers the match flow components (the match clock, the star-badge match and its tutorial
// panels) with the engine's type registry. Safe to call twice.
void RegisterMatchTypes();

} // namespace game
