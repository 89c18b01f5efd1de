#pragma once

namespace game
{

// Registers the start-up, scene switching and lobby counter components (the start-up controller, the
// loading screen, the star road popup, the currency labels, the energy refill) with the engine's type
// registry. Safe to call twice.
void RegisterStartupTypes();

} // namespace game
