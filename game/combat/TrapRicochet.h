#pragma once
// A projectile trap that, after a hit, flies on to the nearest target around it
// that it has not hit yet, with the next damage factor applied to its damage and
// to its search radius, for as many bounces as it has factors. It never bounces
// on from a training target, never to a dead or destroyed one, and never hits
// one target twice.
#include "engine/core/EventStream.h"
#include "game/combat/Trap.h"

#include <vector>

namespace game
{

class RicochetRange;

class TrapRicochet final : public Trap
{
  public:
    // Fields, set in the editor: one factor per bounce, used from the front.
    std::vector<float> ricochetDamages;
    engine::Ref<RicochetRange> ricochetRange;

    float RangeAttackProjectileSpeed = 50.0f;
    float RangeAttackProjectileMaxDistance = 250.0f;
    // Targets this projectile has hit.
    std::vector<engine::Ref<Target>> damagedEnemies;
    // Each bounce towards the next target, for whoever wants to show or sound it.
    engine::EventStream<> Bounced;

    void OnCreated() override;

    // The search radius and the length of a bounce: the hero's attack range.
    void SetRicochetRange(float range);

    engine::Task<void> ApplyDamage(engine::Ref<Target> target) override;

  private:
    bool AlreadyHit(const engine::Ref<Target>& target) const;
    bool BurstPlaying() const;
    // The nearest live target around the projectile not hit yet; empty if none.
    engine::Ref<Target> NextTarget() const;
    void BounceTowards(const Target& next);
};

} // namespace game
