/*
 * Runs one creature slot as a chain of routines. OnStart finds the clock and the delayed creator,
 * WaitFirstSpawn holds until the start time, and Spawn then loops over the waves, drawing for each
 * turn. A turn that spawns is awaited whole in SpawnFrom, through to the creature's end, so the
 * slot has at most one living creature from its own requests. SpawnFrom's result decides whether
 * the loop goes on.
 */
#include "game/spawning/RandomizedSpawner.h"

#include "game/combat/MortalCharacter.h"
#include "game/match/InGameTimer.h"
#include "game/spawning/CreatureWatch.h"
#include "game/spawning/ObjectDelayedCreator.h"
#include "game/spawning/SpawnArea.h"
#include "game/spawning/SpawnPlace.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <string>

namespace game
{

void RandomizedSpawner::OnStart()
{
    engine::World& world = GetWorld();
    if (ObjectDelayedCreator* creator = world.FindFirst<ObjectDelayedCreator>())
    {
        _objectDelayedCreator = engine::Ref<ObjectDelayedCreator>(*creator);
    }
    if (InGameTimer* timer = world.FindFirst<InGameTimer>())
    {
        inGameTimer = engine::Ref<InGameTimer>(*timer);
    }
    StartRoutine(WaitFirstSpawn());
}

// A missing clock counts as before the start, while PastEndTime treats it as not past the end.
// Losing the clock therefore prolongs the first wait but does not stop a cycle already running.
bool RandomizedSpawner::BeforeStartTime() const
{
    const InGameTimer* timer = inGameTimer.Get();
    return !timer || timer->InGameTime.Value() < startTime;
}

bool RandomizedSpawner::PastEndTime() const
{
    const InGameTimer* timer = inGameTimer.Get();
    return timer && (timer->Stopped() || (endTime > 0.0f && timer->InGameTime.Value() > endTime));
}

engine::Task<void> RandomizedSpawner::WaitFirstSpawn()
{
    if (!inGameTimer)
    {
        engine::Log::Write(Object().Path() + ": no InGameTimer in the scene; the spawner spawns nothing");
        co_return;
    }
    if (!_objectDelayedCreator)
    {
        engine::Log::Write(Object().Path() +
                           ": no ObjectDelayedCreator in the scene; the spawner spawns nothing");
        co_return;
    }
    if (BeforeStartTime())
    {
        // A clock removed meanwhile keeps this waiting until the spawner goes as well.
        auto wait = engine::WaitWhile(
            GetWorld().Routines(), [this] { return BeforeStartTime(); }, DestroyToken());
        co_await wait;
    }
    StartRoutine(Spawn());
}

engine::Task<void> RandomizedSpawner::Spawn()
{
    engine::World& world = GetWorld();
    const engine::CancellationToken token = DestroyToken();
    if (waves.empty())
    {
        engine::Log::Write(Object().Path() + ": no waves; the spawner spawns nothing");
        co_return;
    }
    size_t wave = 0;
    while (!token.IsCancelled())
    {
        // Checked only between turns, so a creature already out when the end passes is left alone
        // and still waited for.
        if (PastEndTime())
        {
            co_return;
        }
        const float r = world.GetRandom().Range(0.0f, 1.0f);
        // The comparison is strict, so a Probability of 0 brings no creature even when the draw is
        // exactly 0.
        if (r < waves[wave].Probability)
        {
            auto turn = SpawnFrom(wave);
            if (!co_await turn)
            {
                co_return;
            }
        }
        // Moves on whether or not the turn spawned. With three waves the index runs 0, 1, 2, 2 and
        // so on; the empty list was ruled out above, so size() - 1 cannot wrap.
        wave = std::min(wave + 1, waves.size() - 1);
        // Also the turn of a wave that did not spawn waits here, at least a frame with no respawn
        // time, so such a wave never spins inside one frame.
        auto respawn = engine::Delay(world.Routines(), static_cast<double>(respawnTime), token);
        co_await respawn;
    }
}

// True means the loop may take its next turn, also when no copy came back; false is kept for
// setups that would fail again.
engine::Task<bool> RandomizedSpawner::SpawnFrom(size_t wave)
{
    engine::World& world = GetWorld();
    engine::RoutineScheduler& routines = world.Routines();
    const engine::CancellationToken token = DestroyToken();
    if (waves[wave].Creatures.empty())
    {
        engine::Log::Write(Object().Path() + ": wave " + std::to_string(wave) +
                           " has no creatures; the spawner stops");
        co_return false;
    }

    engine::Transform& place =
        SpawnPlace::Choose(world.GetRandom(), GetTransform(), spawnPoints, spawnAreas, this);
    // The place can vanish during the waits below, so a handle replaces the reference and chosenAt
    // keeps a position to fall back on.
    const engine::Ref<engine::Transform> placeRef(place);
    const glm::vec3 chosenAt = place.Position();
    StartSpawnCharacter.Set(placeRef);
    if (engine::ParticleEffect* effect = spawnParticles.Get())
    {
        effect->GetTransform().SetPosition(chosenAt + particlesOffset);
        effect->Play();
    }
    // The wait is the same with or without a particle effect, so the timing of the spawn does not
    // depend on it.
    auto showing = engine::Delay(routines, spawnAnimation, token);
    co_await showing;

    const std::vector<engine::TemplateRef<>>& creatures = waves[wave].Creatures;
    const int count = static_cast<int>(creatures.size());
    // Only a scripted draw can fall outside the list; it takes the nearest entry.
    const int pick = std::clamp(world.GetRandom().Range(0, count), 0, count - 1);
    const engine::TemplateRef<> model = creatures[static_cast<size_t>(pick)];
    if (!model)
    {
        engine::Log::Write(Object().Path() + ": wave " + std::to_string(wave) +
                           " has a missing creature template; the spawner stops");
        co_return false;
    }
    // Looked up again after the wait, since the creator found in OnStart may have been removed
    // meanwhile.
    ObjectDelayedCreator* creator = _objectDelayedCreator.Get();
    if (!creator)
    {
        engine::Log::Write(Object().Path() + ": the ObjectDelayedCreator is gone; the spawner stops");
        co_return false;
    }
    // The place's position now: an area's point may have been replaced during the effect.
    const glm::vec3 at = placeRef ? placeRef->Position() : chosenAt;
    // The copy becomes a child of this spawner, not of the chosen place, which supplies only the
    // position.
    auto request = creator->CreateInstance(model, engine::Ref<engine::Transform>(GetTransform()), at, token);
    const engine::Ref<engine::SceneObject> copy = co_await request;
    // Stored even when empty, so the field does not keep pointing at the previous creature.
    creature = copy;
    engine::SceneObject* made = copy.Get();
    if (!made)
    {
        co_return true;
    }
    // Announced before the check for MortalCharacter, so listeners hear of the creature even if
    // the spawner then stops.
    SpawnedCharacter.Set(copy);
    MortalCharacter* character = made->GetComponent<MortalCharacter>();
    if (!character)
    {
        engine::Log::Write(made->Path() +
                           ": the creature has no MortalCharacter on its root; the spawner stops");
        co_return false;
    }
    const engine::Ref<MortalCharacter> mortal(*character);

    // Respawn time starts to count in Spawn only after this wait has ended.
    auto lifetime = WaitOutCreature(routines, mortal, token);
    co_await lifetime;
    co_return true;
}

} // namespace game
