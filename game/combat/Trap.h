#pragma once
// A one-shot charge: the first accepted target that touches it sets it off. It
// hits that target, or every live target inside its damage zone when it has
// one, reports each hit on `attackTarget`, hides its body, plays its burst and
// removes itself once the burst is over. Every projectile is a trap too; the
// hero's controller listens to the reports for its damage total, life steal
// and kill experience.
//
// Dead and destroyed targets stay listed in the damage zone (colliders that
// switch off send no exit), so each hit skips them, and a corpse touching the
// trap does not set it off: a report always names a target that was alive when
// this trap struck it, so "dead after the hit" means this hit killed it.
#include "game/combat/TargetType.h"

#include "engine/core/EventStream.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <vector>

namespace engine
{
class MeshRenderer;
class ParticleEffect;
} // namespace engine

namespace game
{

class Target;
class TargetContainingRange;

class Trap : public engine::Component
{
  public:
    // Fields, set in the editor.
    std::vector<TargetType> TargetTypes;
    int32_t hpDamage = 0; // the hero's controller overwrites it on its projectiles
    engine::Ref<engine::ParticleEffect> particleSystem; // burst on a hit; may be empty
    engine::Ref<engine::MeshRenderer> meshRenderer;     // hidden on a hit; may be empty
    engine::Ref<engine::ParticleEffect>
        effectParticleSystem;                          // standing effect, switched off on a hit; may be empty
    engine::Ref<TargetContainingRange> damageCollider; // when set, a hit strikes everything inside it

    // The trap can still be set off.
    bool active = true;
    // One report per hit: the damage dealt and the target struck.
    engine::EventStream<int32_t, engine::Ref<Target>> attackTarget;

    void OnCreated() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetDamage(int damage) { hpDamage = damage; }
    // The move that carries a projectile, handed over by whoever launched it, so a ricochet can end
    // it before it bounces (tweens on one object run side by side).
    void SetFlight(engine::TweenHandle flight) { flight_ = std::move(flight); }

    // One hit on `target`; started by the trap's own trigger handling.
    virtual engine::Task<void> ApplyDamage(engine::Ref<Target> target);

  protected:
    // Strikes `target` with the current damage and reports it.
    void Strike(Target& target);
    // Hides the body and switches off the standing effect.
    void HideBody();
    // Plays the burst, if any, and returns once it has finished.
    engine::Task<void> PlayBurst();
    // Removes the trap; while one touch is still starting its hits, once they have all started.
    void Remove();

    engine::TweenHandle flight_;

  private:
    bool startingHits_ = false;
    bool removeWhenStarted_ = false;
};

} // namespace game
