#include "game/combat/TrapRicochet.h"

#include "game/combat/RicochetRange.h"
#include "game/combat/Target.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <limits>

namespace game
{

void TrapRicochet::OnCreated()
{
    Trap::OnCreated();
    RangeAttackProjectileSpeed = 50.0f;
    damagedEnemies.clear();
}

void TrapRicochet::SetRicochetRange(float range)
{
    if (RicochetRange* search = ricochetRange.Get())
    {
        search->SetRadius(range);
    }
    RangeAttackProjectileMaxDistance = range;
}

bool TrapRicochet::AlreadyHit(const engine::Ref<Target>& target) const
{
    return std::find(damagedEnemies.begin(), damagedEnemies.end(), target) != damagedEnemies.end();
}

engine::Task<void> TrapRicochet::ApplyDamage(engine::Ref<Target> target)
{
    Target* struck = target.Get();
    if (!struck || AlreadyHit(target))
    {
        co_return;
    }
    // Noted before the burst: a second collider of the same target touching meanwhile is not a second hit.
    damagedEnemies.push_back(target);
    const bool endOfTheLine = struck->TargetType == TargetType::Targets;
    Strike(*struck);
    if (IsDestroyed())
    {
        co_return;
    }
    HideBody();
    // Still armed while the burst plays: whatever else it touches meanwhile is hit too.
    co_await PlayBurst();

    if (!endOfTheLine && !ricochetDamages.empty())
    {
        if (engine::Ref<Target> next = NextTarget())
        {
            BounceTowards(*next);
            co_return;
        }
    }
    active = false;
    Remove();
}

bool TrapRicochet::BurstPlaying() const
{
    const engine::ParticleEffect* burst = particleSystem.Get();
    return burst && burst->IsPlaying();
}

engine::Ref<Target> TrapRicochet::NextTarget() const
{
    const RicochetRange* search = ricochetRange.Get();
    if (!search)
    {
        return {};
    }
    const glm::vec3 here = GetTransform().Position();
    engine::Ref<Target> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Ref<Target>& candidate : search->LiveTargets())
    {
        if (AlreadyHit(candidate))
        {
            continue;
        }
        const float distance = glm::distance(here, candidate->GetTransform().Position());
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void TrapRicochet::BounceTowards(const Target& next)
{
    engine::Transform& self = GetTransform();
    const glm::vec3 offset = next.GetTransform().Position() - self.Position();
    const float length = glm::length(offset);
    self.SetRotation(engine::Transform::LookRotation(length > 1e-5f ? offset / length : glm::vec3(0.0f)));
    const glm::vec3 end = self.Position() + self.Forward() * RangeAttackProjectileMaxDistance;
    // The flight so far ends here: left running, it would pull the projectile back onto its old line
    // once the bounce is over, and its end would remove the projectile in mid-bounce.
    flight_.Kill();
    engine::Ref<TrapRicochet> armed(*this);
    flight_ = engine::Tweens::Move(
        Object(), end, RangeAttackProjectileMaxDistance / RangeAttackProjectileSpeed, engine::Ease::Linear);
    // A bounce that reaches nobody ends like any missed shot: an armed projectile left lying would
    // hit whoever walked into it later. A bounce is often shorter than the burst of the hit it
    // made, though, and then the hit decides after its burst whether the projectile bounces on.
    flight_.OnComplete(
        [armed]
        {
            TrapRicochet* left = armed.Get();
            if (!left || left->BurstPlaying())
            {
                return;
            }
            left->GetWorld().Destroy(left->Object());
        });

    Bounced.Publish();
    const float factor = ricochetDamages.front();
    hpDamage = static_cast<int32_t>(factor * static_cast<float>(hpDamage));
    if (RicochetRange* search = ricochetRange.Get())
    {
        search->SetRadius(search->Radius() * factor);
    }
    ricochetDamages.erase(ricochetDamages.begin());
}

} // namespace game
