#pragma once

namespace game
{

// Registers every game component and data asset type with the engine's type
// registry, so scene, template and data files can name them. Safe to call twice.
void RegisterGameTypes();

} // namespace game
