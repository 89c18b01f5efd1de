/*
 * Describes the healing, chest-pointing and drop-effect components to the type registry, pairing
 * each name with a component class and its configurable members.
 */
#include "game/match/PickupTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/ChestFinder.h"
#include "game/match/EffectsPool.h"
#include "game/match/HPGainerRange.h"
#include "game/match/HealingItem.h"
#include "game/match/HealingSpot.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterPickupTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<HealingItem>("HealingItem")
        .Field("HPCount", &HealingItem::HPCount)
        .Field("particles", &HealingItem::particles);
    registry.Component<HPGainerRange>("HPGainerRange")
        .Field("mortalCharacter", &HPGainerRange::mortalCharacter)
        .Field("particles", &HPGainerRange::particles);
    // The list of characters inside is not registered: it holds who stands in the spot at the
    // moment, not a setting.
    registry.Component<HealingSpot>("HealingSpot")
        .Field("TargetTypes", &HealingSpot::TargetTypes)
        .Field("hpRegen", &HealingSpot::hpRegen)
        .Field("hpRegenTime", &HealingSpot::hpRegenTime);
    // One reference is the whole configuration here, as it is for the effects pool below.
    registry.Component<ChestFinder>("ChestFinder").Field("arrow", &ChestFinder::arrow);
    registry.Component<EffectsPool>("EffectsPool").Field("dropEffect", &EffectsPool::dropEffect);
}

} // namespace game
