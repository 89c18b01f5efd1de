#include "game/growth/ExperienceSpawner.h"

#include "game/combat/MortalCharacter.h"
#include "game/growth/Experience.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <glm/glm.hpp>

namespace game
{

namespace
{
// Free of the spawner: the enemy may be gone by the time the orb falls, so everything the drop
// needs is handed over at the moment of death. It ends with the scene.
engine::Task<void> DropOrb(engine::World& world, engine::TemplateRef<Experience> orb, glm::vec3 at,
                           int32_t count)
{
    auto delay = engine::Delay(world.Routines(), ExperienceSpawner::DropDelay);
    co_await delay;
    engine::Ref<Experience> copy =
        world.Instantiate(orb, at + glm::vec3(0.0f, ExperienceSpawner::DropHeight, 0.0f));
    if (Experience* dropped = copy.Get())
    {
        dropped->ExperienceCount = count;
    }
}
} // namespace

void ExperienceSpawner::OnStart()
{
    MortalCharacter* character = mortalCharacter.Get();
    if (!character)
    {
        return;
    }
    Own(character->IsDead.Subscribe(
        [this](bool dead)
        {
            if (dead)
            {
                Drop();
            }
        }));
}

void ExperienceSpawner::Drop()
{
    if (dropped_ || IsDestroyed())
    {
        return;
    }
    dropped_ = true;
    StartSceneRoutine(&DropOrb, experienceTemplate, GetTransform().Position(), ExperienceCount);
}

} // namespace game
