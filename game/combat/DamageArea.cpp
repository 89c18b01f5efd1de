/*
 * Drains health in a trigger zone: the enter and exit callbacks maintain one shared list, and a
 * routine started in OnStart lowers the health of those listed after each wait.
 */
#include "game/combat/DamageArea.h"

#include "game/combat/CharactersInside.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

void DamageArea::OnStart()
{
    StartRoutine(ApplyDamage());
}

void DamageArea::OnTriggerEnter(engine::Collider& other)
{
    NoteCharacterEntered(mortableCharacters, other, TargetTypes);
}

void DamageArea::OnTriggerExit(engine::Collider& other)
{
    NoteCharacterLeft(mortableCharacters, other, TargetTypes);
}

engine::Task<void> DamageArea::ApplyDamage()
{
    while (true)
    {
        // Read again for each wait, so a changed interval applies from the next one; 0 becomes
        // 0.01 seconds.
        const double interval = std::max(hpDamageTime, MinimumDamageTime);
        auto tick = engine::Delay(GetWorld().Routines(), interval);
        co_await tick;
        // Iterating over a copy keeps the loop valid if the list changes meanwhile.
        const std::vector<engine::Ref<MortalCharacter>> inside = mortableCharacters;
        for (const engine::Ref<MortalCharacter>& entry : inside)
        {
            MortalCharacter* character = entry.Get();
            if (!character || character->IsDead.Value())
            {
                continue;
            }
            // With 5 health and 8 damage, max(-3, 0) stores 0.
            character->Health.Set(std::max(character->Health.Value() - hpDamage, 0));
        }
    }
}

} // namespace game
