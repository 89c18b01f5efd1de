/*
 * Turns a touch of a healing item into health for the hero, a number on screen and an effect. The
 * checks come first and change nothing, so an item refused by one of them can still be picked up
 * on a later entry.
 */
#include "game/match/HPGainerRange.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/match/HealingItem.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game
{

void HPGainerRange::OnTriggerEnter(engine::Collider& other)
{
    HealingItem* item = other.Object().GetComponent<HealingItem>();
    if (!item || item->IsCollected())
    {
        return;
    }
    MortalCharacter* hero = mortalCharacter.Get();
    if (!hero)
    {
        engine::Log::Format("{0}: HPGainerRange has no mortalCharacter; {1} is left where it lies",
                            Object().Path(), item->Object().Path());
        return;
    }
    if (hero->IsDead.Value())
    {
        return;
    }
    // Healing comes before ReceiveHealing, which marks the item as taken; the number pool and the
    // effect are optional, and the heal stands without them.
    hero->Heal(item->HPCount);
    if (auto* pool = GetWorld().FindFirst<ShowingUpValuesPool>())
    {
        pool->ShowUpHealing(item->HPCount, GetTransform());
    }
    // Collected from here on: its collider goes off inside this call.
    item->StartRoutine(item->ReceiveHealing());
    if (engine::ParticleEffect* effect = particles.Get())
    {
        effect->Play();
    }
}

} // namespace game
