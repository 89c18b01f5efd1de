#pragma once

namespace game
{

// Registers the end-of-match popups (the verdict banners, the results, the supporting chest and its
// reward displays) with the engine's type registry. Safe to call twice.
void RegisterResultsTypes();

} // namespace game
