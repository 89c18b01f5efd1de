#include "game/match/HealingSpot.h"

#include "game/combat/CharactersInside.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

void HealingSpot::OnStart()
{
    // Owned by the spot: no tick runs once it is destroyed.
    StartRoutine(Heal());
}

void HealingSpot::OnTriggerEnter(engine::Collider& other)
{
    NoteCharacterEntered(mortableCharacters, other, TargetTypes);
}

void HealingSpot::OnTriggerExit(engine::Collider& other)
{
    NoteCharacterLeft(mortableCharacters, other, TargetTypes);
}

engine::Task<void> HealingSpot::Heal()
{
    while (true)
    {
        const double interval = std::max(hpRegenTime, MinimumRegenTime);
        auto tick = engine::Delay(GetWorld().Routines(), interval);
        co_await tick;
        // A destroyed character never sends its exit; without this the list would only grow.
        std::erase_if(mortableCharacters, [](const engine::Ref<MortalCharacter>& entry) { return !entry.IsAlive(); });
        // The list as it stands at the tick; watchers of Health run inside each heal.
        const std::vector<engine::Ref<MortalCharacter>> inside = mortableCharacters;
        for (const engine::Ref<MortalCharacter>& entry : inside)
        {
            if (MortalCharacter* character = entry.Get())
            {
                // Heal passes over the dead: a corpse is not brought back by standing here.
                character->Heal(hpRegen);
            }
        }
    }
}

} // namespace game
