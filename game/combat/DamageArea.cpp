#include "game/combat/DamageArea.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

void DamageArea::OnStart()
{
    StartRoutine(ApplyDamage());
}

MortalCharacter* DamageArea::AcceptedCharacter(const engine::Collider& other) const
{
    const Target* target = Target::Accepted(other, TargetTypes);
    return target ? target->mortalCharacter.Get() : nullptr;
}

void DamageArea::OnTriggerEnter(engine::Collider& other)
{
    if (MortalCharacter* character = AcceptedCharacter(other))
    {
        mortableCharacters.emplace_back(*character);
    }
}

void DamageArea::OnTriggerExit(engine::Collider& other)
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

engine::Task<void> DamageArea::ApplyDamage()
{
    while (true)
    {
        const double interval = std::max(hpDamageTime, MinimumDamageTime);
        auto tick = engine::Delay(GetWorld().Routines(), interval);
        co_await tick;
        const std::vector<engine::Ref<MortalCharacter>> inside = mortableCharacters;
        for (const engine::Ref<MortalCharacter>& entry : inside)
        {
            MortalCharacter* character = entry.Get();
            if (!character || character->IsDead.Value())
            {
                continue;
            }
            character->Health.Set(std::max(character->Health.Value() - hpDamage, 0));
        }
    }
}

} // namespace game
