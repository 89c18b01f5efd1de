#pragma once

namespace game
{

// Registers the progress and configuration components and data assets: GameStateService,
// AttentionStateService, CharactersAttentionCount, CharacterData and CharacterListData.
void RegisterProgressTypes();

} // namespace game
