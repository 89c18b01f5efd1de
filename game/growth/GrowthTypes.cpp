/*
 * Binds the names of three growth components and their settable fields to the C++ types and
 * members behind them.
 */
#include "game/growth/GrowthTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/Experience.h"
#include "game/growth/ExperienceSpawner.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterGrowthTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // The derived level values are not listed, since OnCreated builds them from levelExperience.
    registry.Component<CharacterExperience>("CharacterExperience")
        .Field("levelExperience", &CharacterExperience::levelExperience)
        .Field("levelUpEffect", &CharacterExperience::levelUpEffect);
    registry.Component<ExperienceSpawner>("ExperienceSpawner")
        .Field("mortalCharacter", &ExperienceSpawner::mortalCharacter)
        .Field("experienceTemplate", &ExperienceSpawner::experienceTemplate)
        .Field("ExperienceCount", &ExperienceSpawner::ExperienceCount);
    // An orb dropped by ExperienceSpawner gets its count overwritten right after it is
    // instantiated, so a registered ExperienceCount does not last on it.
    registry.Component<Experience>("Experience")
        .Field("ExperienceCount", &Experience::ExperienceCount)
        .Field("particles", &Experience::particles);
}

} // namespace game
