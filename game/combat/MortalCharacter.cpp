#include "game/combat/MortalCharacter.h"

#include "engine/core/StateHash.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game
{

namespace
{
constexpr double kRemovalDelayWithAnimator = 0.5;
} // namespace

void MortalCharacter::OnCreated()
{
    Health.Set(MaxHP);
    MaximumHP.Set(MaxHP);
}

void MortalCharacter::OnStart()
{
    // The current value comes at once, so a character made with no health dies as it starts.
    Own(IsDead.Subscribe(
        [this](bool dead)
        {
            if (dead)
            {
                GetWorld().Routines().Start(PlayDeath(Object().DestroyToken()), DestroyToken());
            }
        }));
}

void MortalCharacter::ApplyDamage(int32_t damage, engine::Ref<engine::SceneObject> attacker)
{
    const float draw = GetWorld().GetRandom().Range(0.0f, 1.0f);
    if (draw < DodgeProbability)
    {
        engine::Log::Write(Object().Name() + " dodged all damage.");
        Hit.Publish(0, true, attacker);
        return;
    }
    const int32_t taken = engine::SaturateToInt32(std::max<int64_t>(int64_t{damage} - Armor, 0));
    engine::Log::Format("{0} received {1} points of damage.", Object().Name(), taken);
    // Watchers of Health and IsDead run inside this write: a killing hit has started the death
    // sequence, and attackers have dropped this character, before the reactions to the hit.
    // Health has no floor, so a corpse hit often enough must not wrap around to full health.
    Health.Set(engine::SaturateToInt32(int64_t{Health.Value()} - taken));
    Hit.Publish(taken, false, attacker);
}

int32_t MortalCharacter::Heal(int32_t amount)
{
    if (amount <= 0 || IsDead.Value())
    {
        return 0;
    }
    const int32_t before = Health.Value();
    const int32_t after = std::max(
        before, engine::SaturateToInt32(std::min<int64_t>(MaximumHP.Value(), int64_t{before} + amount)));
    Health.Set(after);
    return after - before;
}

double MortalCharacter::RemovalDelay() const
{
    if (animator)
    {
        return kRemovalDelayWithAnimator;
    }
    double longest = 0.0;
    if (const engine::ParticleEffect* effect = deathEffect.Get())
    {
        for (const engine::ParticleEffect* part :
             effect->Object().GetComponentsInChildren<engine::ParticleEffect>())
        {
            longest = std::max(longest, static_cast<double>(part->Duration()));
        }
    }
    return longest;
}

engine::Task<void> MortalCharacter::PlayDeath(engine::CancellationToken cancellation)
{
    engine::World& world = GetWorld();
    engine::Log::Write(Object().Name() + " died.");
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetBool("Death_b", true);
    }
    if (engine::Collider* body = bodyCollider.Get())
    {
        body->SetEnabled(false);
    }
    if (engine::ParticleEffect* effect = deathEffect.Get())
    {
        effect->Play();
    }
    else
    {
        // A template without its death effect is a designer's slip; the character still goes.
        engine::Log::Write(Object().Name() + " has no death effect; it is removed without one.");
    }
    for (const auto& renderer : meshRenderers)
    {
        if (engine::MeshRenderer* mesh = renderer.Get())
        {
            mesh->SetEnabled(false);
        }
    }
    for (const auto& stopped : effectsToStopOnDeath)
    {
        if (engine::ParticleEffect* effect = stopped.Get())
        {
            // Destroyed, not stopped: Stop reaches every effect below this one, the death effect
            // included when a standing effect sits on the character's root.
            world.Destroy(*effect);
        }
    }
    // Named: g++ 12 may end temporaries of a co_await expression too early.
    auto wait = engine::Delay(world.Routines(), RemovalDelay(), cancellation);
    co_await wait;
    if (!dontDestroyOnDeath)
    {
        world.Destroy(Object());
    }
}

void MortalCharacter::AddToChecksum(engine::StateHash& hash) const
{
    // Damage taken and healing show nowhere else.
    hash.Add(Health.Value());
    hash.Add(MaximumHP.Value());
}

} // namespace game
