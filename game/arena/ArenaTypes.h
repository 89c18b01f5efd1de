#pragma once

namespace game
{

// Registers the training arena's components: its hero spawner and its training targets.
void RegisterArenaTypes();

} // namespace game
