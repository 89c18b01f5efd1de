/*
 * Describes the progress components and data assets to the global type registry, tying each
 * registered name to a C++ type or a pointer to its member. The names are plain strings, separate
 * from the identifiers: renaming a member in C++ leaves its registered name as it was, while
 * editing the string changes the name under which the registry knows it.
 */
#include "game/progress/ProgressTypes.h"

#include "game/progress/AttentionStateService.h"
#include "game/progress/CharacterData.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/CharactersAttentionCount.h"
#include "game/progress/GameStateService.h"

#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterProgressTypes()
{
    auto& registry = engine::TypeRegistry::Global();
    // Registered by name alone; no fields are bound for it here.
    registry.Component<GameStateService>("GameStateService");
    registry.Data<CharacterData>("CharacterData")
        .Field("Id", &CharacterData::Id)
        .Field("Icon", &CharacterData::Icon)
        .Field("Name", &CharacterData::Name)
        .Field("Template", &CharacterData::Template)
        .Field("Levels", &CharacterData::Levels);
    registry.Data<CharacterListData>("CharacterListData").Field("Characters", &CharacterListData::Characters);
    registry.Component<AttentionStateService>("AttentionStateService")
        .Field("gameStateService", &AttentionStateService::gameStateService)
        .Field("characters", &AttentionStateService::characters);
    registry.Component<CharactersAttentionCount>("CharactersAttentionCount")
        .Field("textLabel", &CharactersAttentionCount::textLabel)
        .Field("attentionMark", &CharactersAttentionCount::attentionMark)
        .Field("attentionStateService", &CharactersAttentionCount::attentionStateService);
}

} // namespace game
