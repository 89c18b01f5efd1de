#pragma once

namespace game
{

// Registers the lobby's own components: LobbyHomeScreen and TabHighlight.
void RegisterLobbyTypes();

} // namespace game
