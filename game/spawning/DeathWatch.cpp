/*
 * Passes on IsDead notifications only when the value is true, so a character that revives and dies
 * again is reported twice.
 */
#include "game/spawning/DeathWatch.h"

#include "game/combat/MortalCharacter.h"

#include "engine/scene/Component.h"

#include <utility>

namespace game
{

void WatchDeaths(engine::Component& owner, const engine::Ref<MortalCharacter>& character,
                 std::function<void()> onDeath)
{
    MortalCharacter* watched = character.Get();
    if (!watched)
    {
        return;
    }
    // The owner holds the subscription, so a callback that captures the owner is not called after
    // it.
    owner.Own(watched->IsDead.Subscribe(
        [onDeath = std::move(onDeath)](bool dead)
        {
            if (dead)
            {
                onDeath();
            }
        }));
}

} // namespace game
