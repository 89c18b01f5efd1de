#pragma once

namespace game
{

// Registers the lobby's hero roster and details: the cards and their list, the detail panel, the hero
// model spawner and its rotator.
void RegisterRosterTypes();

} // namespace game
