/*
 * Places the arena's hero and connects it to the scene. Pick may change heroId on the loaded
 * scene's spawner beforehand; OnStart then finds that hero in the catalogue, copies its template,
 * and gives the copy to the joystick, the camera and the experience bar. Picking later has no
 * effect on a hero already placed.
 */
#include "game/arena/ArenaHeroSpawner.h"

#include "game/combat/PlayerController.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceBar.h"

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/view/FollowCamera.h"

namespace game
{

namespace
{
// The ids joined by commas for an error message, passing over empty entries; "none" when there is
// no list or it names nobody.
std::string KnownIds(const CharacterListData* list)
{
    std::string ids;
    if (list)
    {
        for (const auto& hero : list->Characters)
        {
            if (hero)
            {
                ids += (ids.empty() ? "" : ", ") + hero->Id;
            }
        }
    }
    return ids.empty() ? "none" : ids;
}
} // namespace

bool ArenaHeroSpawner::Pick(engine::World& world, const std::string& id, std::string& error)
{
    ArenaHeroSpawner* arena = world.FindFirst<ArenaHeroSpawner>(true);
    if (!arena)
    {
        error = "--hero needs a scene with an arena (ArenaHeroSpawner), such as Arena";
        return false;
    }
    // The id is checked before it is stored, so a failed pick leaves the scene's own heroId in
    // place.
    const CharacterListData* list = arena->heroes.Get();
    if (!list || !list->Find(id))
    {
        error = "no hero \"" + id + "\" in the catalogue; its heroes are: " + KnownIds(list);
        return false;
    }
    arena->heroId = id;
    return true;
}

void ArenaHeroSpawner::OnStart()
{
    const CharacterListData* list = heroes.Get();
    const CharacterData* data = list ? list->Find(heroId) : nullptr;
    if (!data || !data->Template)
    {
        engine::Log::Write(Object().Path() + ": no hero \"" + heroId +
                           "\" with a template in the catalogue (" + KnownIds(list) + ")");
        // Leaving here keeps hero_ empty, so Hero() returns null.
        return;
    }
    engine::World& world = GetWorld();
    engine::SceneObject& copy = world.Instantiate(*data->Template.Root(), GetTransform().Position());
    copy.GetTransform().SetRotation(GetTransform().Rotation());
    PlayerController* controller = copy.GetComponent<PlayerController>();
    if (!controller)
    {
        engine::Log::Write(copy.Path() + ": the hero's template has no PlayerController");
        // The copy stays in the scene, but nothing steers or follows it.
        return;
    }
    hero_ = engine::Ref<PlayerController>(*controller);
    controller->EnableControl(joystick);
    if (engine::FollowCamera* camera = followCamera.Get())
    {
        // The target is set first, as the snap goes to whatever the camera follows at that moment.
        camera->target = engine::Ref<engine::Transform>(copy.GetTransform());
        camera->SnapToTarget();
    }
    ExperienceBar* bar = experienceBar.Get();
    CharacterExperience* experience = copy.GetComponentInChildren<CharacterExperience>();
    // The bar is optional and a template may lack experience; the hero plays without either.
    if (bar && experience)
    {
        bar->ReSubscribe(*experience);
    }
}

} // namespace game
