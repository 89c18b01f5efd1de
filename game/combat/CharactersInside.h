#pragma once
// The roll of characters standing in a zone that acts on them at intervals (a damaging patch, a
// healing spring): one entry per accepted collider that entered, taken off again by its exit.
#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"
#include "game/combat/TargetType.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"

#include <algorithm>
#include <span>
#include <vector>

namespace game
{

inline MortalCharacter* AcceptedCharacter(const engine::Collider& other, std::span<const TargetType> kinds)
{
    const Target* target = Target::Accepted(other, kinds);
    return target ? target->mortalCharacter.Get() : nullptr;
}

inline void NoteCharacterEntered(std::vector<engine::Ref<MortalCharacter>>& inside,
                                 const engine::Collider& other, std::span<const TargetType> kinds)
{
    if (MortalCharacter* character = AcceptedCharacter(other, kinds))
    {
        inside.emplace_back(*character);
    }
}

inline void NoteCharacterLeft(std::vector<engine::Ref<MortalCharacter>>& inside,
                              const engine::Collider& other, std::span<const TargetType> kinds)
{
    MortalCharacter* character = AcceptedCharacter(other, kinds);
    if (!character)
    {
        return;
    }
    // Compared by identity: destroyed entries all read as empty and must not be taken for this one.
    auto it = std::find_if(inside.begin(), inside.end(),
                           [character](const engine::Ref<MortalCharacter>& entry) { return entry.Get() == character; });
    if (it != inside.end())
    {
        inside.erase(it);
    }
}

} // namespace game
