/*
 * Waits out a fixed second, then sleeps until the creature's death has been noted or its Ref reads
 * empty.
 */
#include "game/spawning/CreatureWatch.h"

#include "game/combat/MortalCharacter.h"

#include <memory>

namespace game
{

engine::Task<void> WaitOutCreature(engine::RoutineScheduler& routines, engine::Ref<MortalCharacter> creature,
                                   engine::CancellationToken token)
{
    auto guard = engine::Delay(routines, 1.0, token);
    co_await guard;
    if (creature && !creature->IsDead.Value())
    {
        auto died = std::make_shared<bool>(false);
        // The shared flag remembers a death even if IsDead turns back or the creature is removed
        // before the condition is next checked.
        engine::Subscription watch = creature->IsDead.Subscribe(
            [died](bool dead)
            {
                if (dead)
                {
                    *died = true;
                }
            });
        auto death = engine::WaitUntil(routines, [died, creature] { return *died || !creature; });
        co_await death;
    }
}

} // namespace game
