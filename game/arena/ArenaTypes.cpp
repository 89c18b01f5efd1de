/*
 * Makes the arena's two components known to the global type registry, tying each type and field
 * name to a C++ type and member. It is called through RegisterGameTypes.
 */
#include "game/arena/ArenaTypes.h"

#include "game/arena/ArenaHeroSpawner.h"
#include "game/arena/TrainingTarget.h"
#include "game/combat/MortalCharacter.h"
#include "game/growth/ExperienceBar.h"

#include "engine/input/Joystick.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/view/FollowCamera.h"

namespace game
{

void RegisterArenaTypes()
{
    // The quoted names are what data files use, so renaming one breaks the files that name it,
    // while renaming the C++ member alone does not.
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<ArenaHeroSpawner>("ArenaHeroSpawner")
        .Field("heroes", &ArenaHeroSpawner::heroes)
        .Field("heroId", &ArenaHeroSpawner::heroId)
        .Field("joystick", &ArenaHeroSpawner::joystick)
        .Field("followCamera", &ArenaHeroSpawner::followCamera)
        .Field("experienceBar", &ArenaHeroSpawner::experienceBar);
    registry.Component<TrainingTarget>("TrainingTarget")
        .Field("mortalCharacter", &TrainingTarget::mortalCharacter)
        .Field("labelAnchor", &TrainingTarget::labelAnchor);
}

} // namespace game
