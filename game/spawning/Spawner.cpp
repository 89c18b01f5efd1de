/*
 * Runs one creature slot as coroutines: OnStart launches either the wait for the clock or the
 * cycle itself, and the wait launches the cycle once it is over. Both pass the spawner's destroy
 * token to their waits. Across a suspension the cycle relies on engine::Ref handles, because the
 * place or the creature can vanish before it resumes. Its two observable values publish progress
 * in a fixed order: the place before the effect, the creature after it.
 */
#include "game/spawning/Spawner.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/InGameTimer.h"
#include "game/spawning/CreatureWatch.h"
#include "game/spawning/SpawnPlace.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

void Spawner::OnStart()
{
    if (inGameTimer)
    {
        StartRoutine(WaitFirstSpawn());
    }
    else
    {
        StartRoutine(Spawn());
    }
}

// False without a clock, and also once a clock has gone, so a wait on this ends instead of
// hanging.
bool Spawner::BeforeStartTime() const
{
    const InGameTimer* timer = inGameTimer.Get();
    return timer && timer->InGameTime.Value() < startTime;
}

// A stopped clock counts as past the end whatever `endTime` says. The comparison is strict: with
// `endTime` 60 a cycle may still begin at 60.0, but not at 60.1.
bool Spawner::PastEndTime() const
{
    const InGameTimer* timer = inGameTimer.Get();
    return timer && (timer->Stopped() || (endTime > 0.0f && timer->InGameTime.Value() > endTime));
}

bool Spawner::ClockStopped() const
{
    const InGameTimer* timer = inGameTimer.Get();
    return timer && timer->Stopped();
}

engine::Task<void> Spawner::WaitFirstSpawn()
{
    if (BeforeStartTime())
    {
        auto wait = engine::WaitWhile(
            GetWorld().Routines(), [this] { return BeforeStartTime(); }, DestroyToken());
        co_await wait;
    }
    StartRoutine(Spawn());
}

engine::Task<void> Spawner::Spawn()
{
    engine::World& world = GetWorld();
    engine::RoutineScheduler& routines = world.Routines();
    const engine::CancellationToken token = DestroyToken();
    if (creatureTemplates.empty())
    {
        engine::Log::Write(Object().Path() + ": no creature templates; the spawner spawns nothing");
        co_return;
    }
    size_t wave = 0;
    while (!token.IsCancelled())
    {
        if (PastEndTime())
        {
            co_return;
        }
        engine::Transform& place =
            SpawnPlace::Choose(world.GetRandom(), GetTransform(), SpawnPoints, SpawnAreas, this);
        // The plain reference may dangle after the delay below. The handle tells whether the place
        // still exists, and `chosenAt` keeps its position in case it doesn't.
        const engine::Ref<engine::Transform> placeRef(place);
        const glm::vec3 chosenAt = place.Position();
        StartSpawnCharacter.Set(placeRef);
        if (engine::ParticleEffect* effect = spawnParticles.Get())
        {
            effect->GetTransform().SetPosition(chosenAt + particlesOffset);
            effect->Play();
        }
        auto showing = engine::Delay(routines, spawnAnimation, token);
        co_await showing;

        // Only a stopped clock calls off a creature whose effect has begun. Passing `endTime`
        // during the effect does not, since that is tested at the top of the loop.
        if (ClockStopped())
        {
            co_return;
        }
        const engine::SceneObject* model = creatureTemplates[wave].Root();
        if (!model)
        {
            engine::Log::Write(Object().Path() + ": wave " + std::to_string(wave) +
                               " has no creature template; the spawner stops");
            co_return;
        }
        const glm::vec3 at = placeRef ? placeRef->Position() : chosenAt;
        engine::SceneObject& copy = world.Instantiate(*model, at, &GetTransform());
        creature = copy.Handle();
        SpawnedCharacter.Set(creature);

        engine::SceneObject* made = creature.Get();
        MortalCharacter* character = made ? made->GetComponent<MortalCharacter>() : nullptr;
        if (!character)
        {
            engine::Log::Write(copy.Path() +
                               ": the creature has no MortalCharacter on its root; the spawner stops");
            co_return;
        }
        const engine::Ref<MortalCharacter> mortal(*character);

        auto lifetime = WaitOutCreature(routines, mortal, token);
        co_await lifetime;

        // Stays on the last template: with three of them the index runs 0, 1, 2, 2. The
        // subtraction can't wrap, because an empty list has already ended the routine.
        wave = std::min(wave + 1, creatureTemplates.size() - 1);
        auto respawn = engine::Delay(routines, static_cast<double>(respawnTime), token);
        co_await respawn;
        if (notResurrect)
        {
            co_return;
        }
    }
}

} // namespace game
