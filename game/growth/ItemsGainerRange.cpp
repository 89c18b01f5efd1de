/*
 * Turns a trigger contact into a collected item. The owner is looked up once at start, then each
 * contact must pass the dead-owner check and the live-item check before the item's routine and the
 * effect start.
 */
#include "game/growth/ItemsGainerRange.h"

#include "game/combat/MortalCharacter.h"
#include "game/growth/Item.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace game
{

void ItemsGainerRange::OnStart()
{
    if (!mortalCharacter)
    {
        if (MortalCharacter* above = Object().GetComponentInParent<MortalCharacter>())
        {
            mortalCharacter = engine::Ref<MortalCharacter>(*above);
        }
    }
}

void ItemsGainerRange::OnTriggerEnter(engine::Collider& other)
{
    // When no owner was found this check is passed, so the range still collects.
    if (const MortalCharacter* owner = mortalCharacter.Get(); owner && owner->IsDead.Value())
    {
        return;
    }
    Item* item = other.Object().GetComponent<Item>();
    if (!item || item->IsDestroyed())
    {
        return;
    }
    item->StartRoutine(item->ReceiveItem());
    if (engine::ParticleEffect* effect = particles.Get())
    {
        effect->Play();
    }
}

} // namespace game
