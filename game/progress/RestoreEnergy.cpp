/*
 * Refills energy through a progress store that is either wired in the scene or looked up once,
 * when the panel is created. Opening and closing only switch the panel's object on and off.
 */
#include "game/progress/RestoreEnergy.h"

#include "game/progress/GameStateService.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game
{

namespace
{
// The first match in root order wins, and destroyed roots are passed over. Null when the object is
// in no scene or no root holds a store.
GameStateService* FindStoreInScene(const engine::SceneObject& self)
{
    const engine::Scene* scene = self.GetScene();
    if (!scene)
    {
        return nullptr;
    }
    for (engine::SceneObject* root : scene->Roots())
    {
        if (root->IsDestroyed())
        {
            continue;
        }
        if (GameStateService* store = root->GetComponentInChildren<GameStateService>())
        {
            return store;
        }
    }
    return nullptr;
}
} // namespace

void RestoreEnergy::OnCreated()
{
    if (gameStateService)
    {
        return;
    }
    if (GameStateService* store = FindStoreInScene(Object()))
    {
        gameStateService = engine::Ref<GameStateService>(*store);
    }
}

void RestoreEnergy::RestoreEnergyFull()
{
    GameStateService* store = gameStateService.Get();
    if (!store)
    {
        engine::Log::Format("RestoreEnergy on \"{0}\": no progress store in this scene; energy not refilled",
                            Object().Path());
        // The panel stays open here, since nothing was refilled.
        return;
    }
    // Set before saving, so that the saved progress includes the refill.
    store->Energy().Set(store->Config().MaxEnergy);
    store->SaveProgress();
    Object().SetActive(false);
}

void RestoreEnergy::Open()
{
    Object().SetActive(true);
}

void RestoreEnergy::Close()
{
    Object().SetActive(false);
}

} // namespace game
