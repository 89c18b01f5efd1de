#include "game/combat/CombatTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"

#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterCombatTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<MortalCharacter>("MortalCharacter")
        .Field("Armor", &MortalCharacter::Armor)
        .Field("DodgeProbability", &MortalCharacter::DodgeProbability)
        .Field("deathEffect", &MortalCharacter::deathEffect)
        .Field("meshRenderers", &MortalCharacter::meshRenderers)
        .Field("effectsToStopOnDeath", &MortalCharacter::effectsToStopOnDeath)
        .Field("animator", &MortalCharacter::animator)
        .Field("MaxHP", &MortalCharacter::MaxHP)
        .Field("bodyCollider", &MortalCharacter::bodyCollider)
        .Field("dontDestroyOnDeath", &MortalCharacter::dontDestroyOnDeath);
    registry.Component<Target>("Target")
        .Field("damageEffect", &Target::damageEffect)
        .Field("mortalCharacter", &Target::mortalCharacter)
        .Field("TargetType", &Target::TargetType);
}

} // namespace game
