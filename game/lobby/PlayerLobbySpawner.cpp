#include "game/lobby/PlayerLobbySpawner.h"

#include "game/combat/CircleRender.h"
#include "game/match/ChestFinder.h"
#include "game/progress/GameStateService.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace game
{

namespace
{
void MoveLayer0To(engine::SceneObject& object, int layer)
{
    if (object.Layer() == 0)
    {
        object.SetLayer(layer);
    }
    for (engine::Transform* child : object.GetTransform().Children())
    {
        MoveLayer0To(child->Object(), layer);
    }
}
} // namespace

void PlayerLobbySpawner::OnCreated()
{
    FindStore();
}

void PlayerLobbySpawner::FindStore()
{
    if (!gameStateService)
    {
        if (GameStateService* found = GetWorld().FindFirst<GameStateService>())
        {
            gameStateService = engine::Ref<GameStateService>(*found);
        }
    }
}

void PlayerLobbySpawner::OnStart()
{
    FindStore();
    GameStateService* store = gameStateService.Get();
    if (!store)
    {
        engine::Log::Format("{0}: PlayerLobbySpawner finds no progress store; it shows no hero",
                            Object().Path());
        return;
    }
    // The current selection arrives at once (an empty one shows the first hero); later an emptied selection
    // leaves the model as it is.
    bool first = true;
    Own(store->SelectedCharacter().Subscribe(
        [this, first](const std::optional<std::string>& id) mutable
        {
            ShowHero(id, first);
            first = false;
        }));
}

void PlayerLobbySpawner::ShowHero(const std::optional<std::string>& id, bool emptyMeansFirst)
{
    const CharacterListData* catalogue = creatures.Get();
    if (!catalogue)
    {
        return;
    }
    const bool empty = !id || id->empty();
    if (empty && !emptyMeansFirst)
    {
        return;
    }
    const CharacterData* hero = empty ? nullptr : catalogue->Find(*id);
    if (!hero)
    {
        // A selection the catalogue does not know (a hero taken out of the game) still shows a hero.
        hero = catalogue->First();
    }
    if (hero)
    {
        InstantiateCharacter(hero->Template);
    }
}

void PlayerLobbySpawner::InstantiateCharacter(const engine::TemplateRef<>& characterTemplate)
{
    engine::World& world = GetWorld();
    if (engine::SceneObject* old = creature.Get())
    {
        world.Destroy(*old);
    }
    creature.Reset();
    const engine::SceneObject* root = characterTemplate.Root();
    if (!root)
    {
        spawned_.Set({});
        return;
    }
    engine::SceneObject& model = world.Instantiate(*root, GetTransform().Position(), &GetTransform());
    const int layer = Object().Layer();
    model.SetLayer(layer);
    MoveLayer0To(Object(), layer);
    // A model in a picture has no ground to ring, no chest to point at and no health to show.
    for (CircleRender* ring : model.GetComponentsInChildren<CircleRender>(engine::Search::IncludeInactive))
    {
        ring->Object().SetActive(false);
    }
    for (ChestFinder* pointer : model.GetComponentsInChildren<ChestFinder>(engine::Search::IncludeInactive))
    {
        pointer->Object().SetActive(false);
    }
    // Bars and badges over the head are world-space canvases: they would be drawn on the lobby's own
    // screen, not in the model's picture.
    for (engine::Canvas* hud : model.GetComponentsInChildren<engine::Canvas>(engine::Search::IncludeInactive))
    {
        if (hud->renderMode == engine::CanvasRenderMode::WorldSpace)
        {
            hud->Object().SetActive(false);
        }
    }
    creature = model.Handle();
    spawned_.Set(model.Handle());
}

} // namespace game
