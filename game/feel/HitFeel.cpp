/*
 * Turns drops in a character's health into a flash on its object, plus a camera shake when that
 * object also carries a PlayerController. LateUpdate rereads the shake setting when the active
 * scene's name changes and calls Watch when the scene tree has changed. Watch subscribes once to
 * each new character, and those subscriptions do the rest as health values arrive.
 */
#include "game/feel/HitFeel.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/settings/GameSettings.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraShake.h"
#include "engine/view/HitFlash.h"

#include <memory>
#include <optional>

namespace game
{

void HitFeel::ShakeCamera()
{
    if (!shake_)
    {
        return;
    }
    if (engine::Camera* camera = engine::Camera::Main(world_))
    {
        engine::SceneObject& object = camera->Object();
        engine::CameraShake* shake = object.GetComponent<engine::CameraShake>();
        if (!shake)
        {
            shake = &object.AddComponent<engine::CameraShake>();
        }
        shake->Shake(world_.Time().UnscaledNow());
    }
}

void HitFeel::Watch()
{
    std::erase_if(seen_, [](const auto& entry) { return entry.second == nullptr; });
    for (MortalCharacter* character : world_.FindAll<MortalCharacter>(true))
    {
        // The emplace fails for a character already listed, which keeps it from getting a second
        // subscription and flashing twice per hit.
        if (!seen_.emplace(character->Anchor().get(), engine::Ref<engine::Component>(*character)).second)
        {
            continue;
        }
        engine::SceneObject& object = character->Object();
        const bool hero = object.GetComponent<PlayerController>() != nullptr;
        engine::HitFlash* flash = object.GetComponent<engine::HitFlash>();
        engine::Ref<engine::HitFlash> flashRef(flash ? *flash : object.AddComponent<engine::HitFlash>());
        auto last = std::make_shared<std::optional<int32_t>>();
        object.Own(character->Health.Subscribe(
            [this, hero, flashRef, last](const int32_t& health)
            {
                // The first value only sets the baseline; after that 100 to 80 is a hit, while 80
                // to 80 or 80 to 95 is not.
                const bool hit = *last && health < **last;
                *last = health;
                if (!hit)
                {
                    return;
                }
                if (engine::HitFlash* f = flashRef.Get())
                {
                    f->Flash(world_.Time().Now());
                }
                if (hero)
                {
                    ShakeCamera();
                }
            }));
    }
}

void HitFeel::LateUpdate()
{
    // scene_ starts empty, so until a named scene is active shake_ keeps its default of true.
    const engine::Scene* scene = world_.ActiveScene();
    const std::string name = scene ? scene->Name() : std::string();
    if (name != scene_)
    {
        // The settings change only in the lobby, so a match reads them once.
        scene_ = name;
        shake_ = GameSettings::Load(world_.Prefs()).screenShake;
    }
    if (world_.TreeVersion() != treeVersion_)
    {
        Watch();
        // Adding a flash changes the tree; what was added is seen already.
        treeVersion_ = world_.TreeVersion();
    }
}

} // namespace game
