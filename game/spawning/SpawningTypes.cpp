/*
 * Binds component and field names to C++ types and member pointers in the one global type
 * registry. The strings are independent of the identifiers: a member can be renamed in C++ while
 * its registered name stays, but changing a string changes the name the field is known by. Record
 * types such as WaveConfig carry their own field lists in engine::SceneRecordFields
 * specialisations, which come in with their headers.
 */
#include "game/spawning/SpawningTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/GameKey.h"
#include "game/match/InGameTimer.h"
#include "game/progress/GameStateService.h"
#include "game/spawning/KeySpawner.h"
#include "game/spawning/ObjectDelayedCreator.h"
#include "game/spawning/ObjectSpawner.h"
#include "game/spawning/OnDeathSpawner.h"
#include "game/spawning/PlayerSpawner.h"
#include "game/spawning/RandomizedSpawner.h"
#include "game/spawning/SpawnArea.h"
#include "game/spawning/Spawner.h"
#include "game/spawning/TemplateSpawnProbability.h"
#include "game/spawning/WaveConfig.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/input/Joystick.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/view/FollowCamera.h"

namespace game
{

void RegisterSpawningTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // `tmpPoint` and the points kept per caller are left out, since they exist only as results of
    // CreateRandomPoint.
    registry.Component<SpawnArea>("SpawnArea").Field("size", &SpawnArea::size);
    // `creatureTemplates` is protected; its address can be taken here because Spawner declares
    // this function a friend. `creature` and the two observable values have no entry, as the
    // running cycle sets them.
    registry.Component<Spawner>("Spawner")
        .Field("creatureTemplates", &Spawner::creatureTemplates)
        .Field("respawnTime", &Spawner::respawnTime)
        .Field("spawnAnimation", &Spawner::spawnAnimation)
        .Field("spawnParticles", &Spawner::spawnParticles)
        .Field("inGameTimer", &Spawner::inGameTimer)
        .Field("startTime", &Spawner::startTime)
        .Field("endTime", &Spawner::endTime)
        .Field("SpawnPoints", &Spawner::SpawnPoints)
        .Field("SpawnAreas", &Spawner::SpawnAreas)
        .Field("particlesOffset", &Spawner::particlesOffset)
        .Field("notResurrect", &Spawner::notResurrect);
    // Lists just what PlayerSpawner adds. The fields of the cycle come through Base<Spawner>, so
    // they need no second entry here.
    registry.Component<PlayerSpawner>("PlayerSpawner")
        .Base<Spawner>()
        .Field("joystick", &PlayerSpawner::joystick)
        .Field("cam", &PlayerSpawner::cam)
        .Field("gameStateService", &PlayerSpawner::gameStateService)
        .Field("charactersList", &PlayerSpawner::charactersList)
        .Field("viewMargin", &PlayerSpawner::viewMargin);
    registry.Component<ObjectDelayedCreator>("ObjectDelayedCreator")
        .Field("delay", &ObjectDelayedCreator::delay);
    // Has no Base<Spawner>, so a field added to the Spawner entry does not appear here and needs
    // its own line. Mind the case as well: `spawnPoints` and `spawnAreas` start with a small
    // letter here, but with a capital in Spawner and ObjectSpawner.
    registry.Component<RandomizedSpawner>("RandomizedSpawner")
        .Field("waves", &RandomizedSpawner::waves)
        .Field("respawnTime", &RandomizedSpawner::respawnTime)
        .Field("spawnAnimation", &RandomizedSpawner::spawnAnimation)
        .Field("spawnParticles", &RandomizedSpawner::spawnParticles)
        .Field("particlesOffset", &RandomizedSpawner::particlesOffset)
        .Field("startTime", &RandomizedSpawner::startTime)
        .Field("endTime", &RandomizedSpawner::endTime)
        .Field("spawnPoints", &RandomizedSpawner::spawnPoints)
        .Field("spawnAreas", &RandomizedSpawner::spawnAreas);
    registry.Component<ObjectSpawner>("ObjectSpawner")
        .Field("templates", &ObjectSpawner::templates)
        .Field("probability", &ObjectSpawner::probability)
        .Field("SpawnPoints", &ObjectSpawner::SpawnPoints)
        .Field("SpawnAreas", &ObjectSpawner::SpawnAreas);
    registry.Component<OnDeathSpawner>("OnDeathSpawner")
        .Field("mortalCharacter", &OnDeathSpawner::mortalCharacter)
        .Field("templates", &OnDeathSpawner::templates);
    // `mortalCharacter` is also registered for OnDeathSpawner: field names belong to their
    // component, so two components can use the same one.
    registry.Component<KeySpawner>("KeySpawner")
        .Field("mortalCharacter", &KeySpawner::mortalCharacter)
        .Field("keyTemplate", &KeySpawner::keyTemplate)
        .Field("minKeysCount", &KeySpawner::minKeysCount)
        .Field("maxKeysCount", &KeySpawner::maxKeysCount)
        .Field("dropChance", &KeySpawner::dropChance);
}

} // namespace game
