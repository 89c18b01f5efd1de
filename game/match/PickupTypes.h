#pragma once

namespace game
{

// Registers the healing pickups, the healing spot, the chest pointer and the drop effects.
void RegisterPickupTypes();

} // namespace game
