#pragma once
// A hero's model shown off the battlefield: in the lobby's details and in the results popup. The model
// is a copy of a hero's template made under this object, on this object's layer, so a camera that draws
// only that layer into a picture shows it in the UI. What belongs to a match (the ground ring, the chest
// pointer, the health bar) is switched off in the copy.
//
// On start it shows the selected hero, the catalogue's first hero when none is selected or when the
// selection names a hero the catalogue does not have, and then follows every new selection.
#include "game/progress/CharacterListData.h"

#include "engine/core/ObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"

#include <optional>
#include <string>

namespace game
{

class GameStateService;

class PlayerLobbySpawner final : public engine::Component
{
  public:
    engine::AssetRef<CharacterListData> creatures;
    // Left empty, the store of the scene is used.
    engine::Ref<GameStateService> gameStateService;

    void OnCreated() override;
    void OnStart() override;

    // The model shown now; empty before the first one.
    const engine::ReadOnlyValue<engine::Ref<engine::SceneObject>>& SpawnedCharacter() const
    {
        return spawned_;
    }

    // Replaces the shown model with a copy of `characterTemplate` (none for an empty template).
    void InstantiateCharacter(const engine::TemplateRef<>& characterTemplate);

  private:
    void FindStore();
    void ShowHero(const std::optional<std::string>& id, bool emptyMeansFirst);

    engine::ObservableValue<engine::Ref<engine::SceneObject>> spawned_;
    engine::Ref<engine::SceneObject> creature;
};

} // namespace game
