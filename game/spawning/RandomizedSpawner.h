#pragma once
// A creature slot whose waves are chances: each turn draws whether the current wave brings a
// creature at all (its Probability) and which of its creatures, and asks the scene's delayed
// creator for the copy instead of making it, so the creature appears only once the match has
// started and never in the same frame as another requested one. A turn without a creature costs
// the respawn wait and moves on to the next wave; the last wave repeats. The in-match clock holds
// the first turn until `startTime` and ends the spawner past `endTime` (0 or less: no end), or
// once it has stopped at the match's verdict.
//
// Beyond the plain cycle:
// - Every turn waits at least a frame, also with `respawnTime` 0 and a wave that does not spawn.
// - An empty wave list, a wave without creatures or with a missing creature template is written
//   to the log once and the spawner stops; nothing is read past a list.
// - Without an in-match clock or a delayed creator in the scene it says so in the log and spawns
//   nothing.
// - A request that comes back without a copy (gone again before the spawner looked) frees the slot
//   as a death would; the wait for a death, like every other wait, ends with the spawner.
#include "game/spawning/WaveConfig.h"

#include "engine/core/ObservableValue.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine
{
class ParticleEffect;
class Transform;
} // namespace engine

namespace game
{

class InGameTimer;
class ObjectDelayedCreator;
class SpawnArea;

class RandomizedSpawner final : public engine::Component
{
  public:
    std::vector<WaveConfig> waves;
    int32_t respawnTime = 0;
    float spawnAnimation = 0.0f;
    engine::Ref<engine::ParticleEffect> spawnParticles;
    glm::vec3 particlesOffset{0.0f};
    float startTime = 0.0f;
    float endTime = 0.0f;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    std::vector<engine::Ref<SpawnArea>> spawnAreas;
    engine::Ref<engine::SceneObject> creature;
    engine::Ref<InGameTimer> inGameTimer;

    // The place of the coming creature, set when its spawn effect starts.
    engine::ObservableValue<engine::Ref<engine::Transform>> StartSpawnCharacter;
    // Each new creature, once the delayed creator has made it.
    engine::ObservableValue<engine::Ref<engine::SceneObject>> SpawnedCharacter;

    void OnStart() override;

    // Waits for `startTime` on the in-match clock, then starts the cycle.
    engine::Task<void> WaitFirstSpawn();
    // The randomised spawn cycle, until the spawner ends.
    engine::Task<void> Spawn();

  private:
    // One turn that spawns: the spawn effect, the request, then guarding the creature until it is
    // gone. False when the spawner has to stop.
    engine::Task<bool> SpawnFrom(size_t wave);
    bool BeforeStartTime() const;
    bool PastEndTime() const;

    engine::Ref<ObjectDelayedCreator> _objectDelayedCreator;
};

} // namespace game
