#pragma once
// One creature slot of the match: pick a spawn place, play the spawn effect there, create the
// creature of the current wave as a child of the spawner, wait until it has died, wait the respawn
// time, and go again one wave further (the last wave repeats). With an in-match clock the first
// cycle waits for `startTime` and no cycle begins past `endTime` (0 or less: no end), nor once
// the clock has stopped at the match's verdict; a creature whose spawn effect is playing then is
// not made.
//
// Beyond the plain cycle:
// - The wait for the creature's death lasts only as long as the spawner (it is owned by it), and a
//   creature removed without dying counts as gone, so the slot is free again instead of stuck.
// - An empty template list, or a wave without a template, is written to the log once and the
//   spawner stops; a creature without a MortalCharacter on its root stays and stops the spawner.
// - The creature appears where the spawn place was when it was chosen if the place (an area's
//   temporary point) was removed during the spawn effect.
#include "engine/core/ObservableValue.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"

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
class SpawnArea;

class Spawner : public engine::Component
{
  public:
    int32_t respawnTime = 0;
    float spawnAnimation = 0.0f;
    engine::Ref<engine::ParticleEffect> spawnParticles;
    engine::Ref<InGameTimer> inGameTimer;
    float startTime = 0.0f;
    float endTime = 0.0f;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    std::vector<engine::Ref<SpawnArea>> SpawnAreas;
    glm::vec3 particlesOffset{0.0f};
    bool notResurrect = false;
    engine::Ref<engine::SceneObject> creature;

    // The place of the coming creature, set when its spawn effect starts.
    engine::ObservableValue<engine::Ref<engine::Transform>> StartSpawnCharacter;
    // Each new creature, right after its creation.
    engine::ObservableValue<engine::Ref<engine::SceneObject>> SpawnedCharacter;

    void OnStart() override;

    // The spawn cycle, until the spawner ends.
    engine::Task<void> Spawn();
    // Waits for `startTime` on the in-match clock, then starts the cycle.
    engine::Task<void> WaitFirstSpawn();

  protected:
    friend void RegisterSpawningTypes();

    // One template per wave.
    std::vector<engine::TemplateRef<>> creatureTemplates;

  private:
    bool BeforeStartTime() const;
    bool PastEndTime() const;
    bool ClockStopped() const;
};

} // namespace game
