#pragma once

namespace game
{

// Registers the in-match growth components (experience and levels, experience
// drops and orbs) with the engine's type registry. Safe to call twice.
void RegisterGrowthTypes();

} // namespace game
