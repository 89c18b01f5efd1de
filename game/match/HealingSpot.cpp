#include "game/match/HealingSpot.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"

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

MortalCharacter* HealingSpot::AcceptedCharacter(const engine::Collider& other) const
{
    const Target* target = Target::Accepted(other, TargetTypes);
    return target ? target->mortalCharacter.Get() : nullptr;
}

void HealingSpot::OnTriggerEnter(engine::Collider& other)
{
    if (MortalCharacter* character = AcceptedCharacter(other))
    {
        mortableCharacters.emplace_back(*character);
    }
}

void HealingSpot::OnTriggerExit(engine::Collider& other)
{
    MortalCharacter* character = AcceptedCharacter(other);
    if (!character)
    {
        return;
    }
    // Compared by identity: destroyed entries all read as empty and must not be taken for this one.
    auto it = std::find_if(mortableCharacters.begin(), mortableCharacters.end(),
                           [character](const engine::Ref<MortalCharacter>& entry)
                           { return entry.Get() == character; });
    if (it != mortableCharacters.end())
    {
        mortableCharacters.erase(it);
    }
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
