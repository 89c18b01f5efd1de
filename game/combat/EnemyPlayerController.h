#pragma once
// An enemy hero's attacks. It has no input: its FollowingRange walks it to the hero and holds it
// still while its AttackRange reports the hero in reach, and this controller attacks the one target
// that range reported last, in the style of its weapon:
//   Melee     "MeleeType_int" = meleeType while attacking; each blow (an animation event) hits the target
//   Bow       Shooting: draw ("Reload_b"), turn if standing, wait for the bow, aim again, release
//             ("Shoot_b"), wait for the arrow to leave, repeat until stopped
//   Staff     Casting: "Shoot_b" on; turn to 2 units above the target every 2 / attack speed seconds,
//             whether walking or not; each cast event releases a spell
//   BareHand  marked as attacking, nothing more: only a melee event deals damage
// No criticals, no life steal, no experience: a projectile's damage is its template's own. Every
// projectile is removed at the end of its flight unless its trap has already gone off.
//
// Bow and staff run the AttackLoop the hero's controller shares, aimed 2 above the one target until
// the attack is stopped, a caster turning whether walking or not, in 0.25 seconds.
//
// A hit it takes (its character's Hit, not dodged) shows the damage as an enemy's label and sends it
// after the first live hero, wherever the hit came from.
//
// The death of any target it attacked stops the attack. A shot or cast event with no loop running
// (never started, or stopped) releases nothing; a loop that fails ends the attack so the next target
// starts a new one; an attack speed of 0 or less acts as a slow one instead of freezing the enemy.
#include "game/combat/AttackLoop.h"
#include "game/combat/ICharacterController.h"
#include "game/combat/MeleeType.h"
#include "game/combat/WeaponType.h"

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{
class Animator;
class RigidBody;
class Transform;
} // namespace engine

namespace game
{

class MortalCharacter;
class Target;

class EnemyPlayerController final : public engine::Component, public ICharacterController
{
  public:
    // Below this the enemy stands (its following range writes 0.249 when it stops, 1.249 walking).
    static constexpr float WalkingSpeed = AttackLoop::WalkingSpeed;
    // Attack speeds at or below 0 act as this one.
    static constexpr float SlowestAttackSpeed = AttackLoop::SlowestAttackSpeed;

    // Designer fields (set in the enemy's template).
    engine::Ref<engine::Animator> animator;
    MeleeType meleeType = MeleeType::Stab;
    WeaponType weaponType = WeaponType::BareHand;
    engine::TemplateRef<> projectile; // arrow or spell, its Trap carrying its own damage
    engine::Ref<engine::Transform> projectileStartBone;
    engine::Ref<engine::RigidBody> rigidbody;
    int32_t AttackPower = 0; // damage of one melee blow

    // A projectile flies this far, over RangeAttackProjectileMaxDistance / RangeAttackProjectileSpeed
    // seconds.
    float RangeAttackProjectileSpeed = 50.0f;
    float RangeAttackProjectileMaxDistance = 250.0f;

    EnemyPlayerController();

    void OnCreated() override;
    void OnStart() override;

    float AttackSpeed() const { return attackSpeed; }
    void SetAttackSpeed(float value);

    // ICharacterController.
    void StartAttack(Target& target) override;
    void StopAttack(Target& target) override;
    void StopAttack() override;
    void ApplyDamage() override;
    void Shoot() override;
    void Loaded() override;
    void StartMovement() override;

    // What the enemy is up to, for tests and the arena.
    bool IsAttacking() const { return loop_.IsAttacking(); }
    bool IsBowLoaded() const { return loop_.IsBowLoaded(); }
    Target* CurrentTarget() const { return target.Get(); }
    glm::vec3 TargetPosition() const { return loop_.TargetPosition(); }

  private:
    friend void RegisterEnemyTypes();

    void WatchDeathOf(Target& watched);
    // A hit shows the damage the enemy took and sends it after the hero, wherever the hit came from.
    void ReactToHit(int32_t takenDamage);

    // The current target's position + 2 up; the last aim point once the target is gone.
    glm::vec3 AimPoint() const;

    float attackSpeed = 1.0f;
    engine::Ref<Target> target;

    // Each character attacked so far is watched once: its death stops the attack, whatever the enemy
    // attacks by then.
    std::vector<std::pair<engine::Ref<MortalCharacter>, engine::Subscription>> deathWatches_;
    // The bow's and the staff's loop, and the shot it releases.
    AttackLoop loop_;
};

} // namespace game
