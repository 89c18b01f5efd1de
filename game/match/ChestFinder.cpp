#include "game/match/ChestFinder.h"

#include "game/combat/MortalCharacter.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace game
{

void ChestFinder::OnStart()
{
    // Owned by the finder, so the wait ends with it (and at the latest with its scene).
    StartRoutine(WaitAndFindAllChests());
}

engine::Task<void> ChestFinder::WaitAndFindAllChests()
{
    auto wait = engine::Delay(GetWorld().Routines(), LookupDelay);
    co_await wait;
    FindAllChests();
}

void ChestFinder::FindAllChests()
{
    chestWatch_.Clear();
    chests.clear();
    found_ = true;
    // The walk is over the search's own result: a chest already opened is taken out of `chests`
    // by its watcher during the walk, at the moment it is subscribed.
    const std::vector<engine::SceneObject*> tagged = GetWorld().FindActiveWithTag(ChestTag);
    for (engine::SceneObject* object : tagged)
    {
        MortalCharacter* character = object->GetComponent<MortalCharacter>();
        if (!character)
        {
            engine::Log::Format("{0} is tagged \"{1}\" but has no MortalCharacter; the chest pointer passes it over",
                                object->Path(), ChestTag);
            continue;
        }
        engine::Ref<engine::SceneObject> chest = object->Handle();
        chests.push_back(chest);
        chestWatch_.Add(character->IsDead.Subscribe(
            [this, chest](bool dead)
            {
                if (dead)
                {
                    std::erase(chests, chest);
                }
            }));
    }
}

void ChestFinder::RotateToNearest()
{
    if (!found_ || chests.empty())
    {
        return;
    }
    engine::SceneObject* pointer = arrow.Get();
    if (!pointer)
    {
        return;
    }
    engine::Transform& arrowTransform = pointer->GetTransform();
    const glm::vec3 from = arrowTransform.Position();
    const engine::SceneObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const engine::Ref<engine::SceneObject>& chest : chests)
    {
        const engine::SceneObject* object = chest.Get();
        if (!object)
        {
            continue;
        }
        const float distance = glm::distance(from, object->GetTransform().Position());
        // Strictly nearer: on a tie the chest found first keeps it.
        if (!nearest || distance < nearestDistance)
        {
            nearest = object;
            nearestDistance = distance;
        }
    }
    if (nearest)
    {
        arrowTransform.LookAlong(from - nearest->GetTransform().Position(), glm::vec3(0, 1, 0));
    }
}

} // namespace game
