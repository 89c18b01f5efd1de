#include "game/growth/GrowthTypes.h"

#include "game/growth/CharacterExperience.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterGrowthTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<CharacterExperience>("CharacterExperience")
        .Field("levelExperience", &CharacterExperience::levelExperience)
        .Field("levelUpEffect", &CharacterExperience::levelUpEffect);
}

} // namespace game
