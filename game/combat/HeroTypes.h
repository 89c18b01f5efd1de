#pragma once

namespace game
{

// Registers the hero's controller with its designer fields. Runs after the combat core's types, whose
// placeholder entry for the controller it fills in.
void RegisterHeroTypes();

} // namespace game
