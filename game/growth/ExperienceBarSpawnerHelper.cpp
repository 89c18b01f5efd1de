/*
 * Passes the experience of each hero the spawner announces to the bar's ReSubscribe, which drops
 * the previous hero.
 */
#include "game/growth/ExperienceBarSpawnerHelper.h"

#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceBar.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game
{

void ExperienceBarSpawnerHelper::OnStart()
{
    const PlayerSpawner* source = spawner.Get();
    if (!source)
    {
        engine::Log::Write(Object().Path() + ": ExperienceBarSpawnerHelper has no spawner to follow");
        return;
    }
    Own(source->SpawnedCharacter.Subscribe(
        [this](const engine::Ref<engine::SceneObject>& spawned)
        {
            engine::SceneObject* hero = spawned.Get();
            ExperienceBar* bar = experienceBar.Get();
            // An announcement without a hero, or one whose hero has no CharacterExperience below,
            // changes nothing: the bar stays with whatever it was connected to before.
            if (!hero || !bar)
            {
                return;
            }
            if (CharacterExperience* experience = hero->GetComponentInChildren<CharacterExperience>())
            {
                bar->ReSubscribe(*experience);
            }
        }));
}

} // namespace game
