#pragma once
// The hero's controller in a match. It walks the hero by the joystick in the physics step, keeps the
// targets its attack range reports (in order of entry, a target that entered twice listed twice) and
// attacks them on its own in the hero's style:
//   Warrior  "MeleeType_int" 1 while attacking; each blow (an animation event) hits every listed target
//   Archer   Shooting: draw ("Reload_b"), wait for the bow and the turn, aim again, release ("Shoot_b"),
//            wait for the arrow to leave, repeat
//   Caster   Casting: "Shoot_b" on; aim 2 units above the nearest target every 2 / attack speed seconds;
//            each cast event releases a spell
// Every hit, blow or projectile report, adds to TotalDamage, heals by LifeSteal and credits the
// target's experience to the hero once, for the hit that took it from alive to dead.
//
// Beyond the plain rules: a turn that ends for any reason counts as done, so a killed turn never
// stalls the archer; a loop that fails or finds nothing left to shoot ends the attack, so the next
// target starts a new loop; projectiles that end their flight without a hit are removed; an attack
// speed of 0 or less acts as a slow one instead of freezing the hero.
#include "game/combat/ICharacterController.h"
#include "game/combat/PlayerType.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Subscription.h"
#include "engine/routine/Task.h"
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
class Joystick;
class RigidBody;
class SceneObject;
class Transform;
} // namespace engine

namespace game
{

class CharacterExperience;
class MortalCharacter;
class Target;
class Trap;

class PlayerController final : public engine::Component, public ICharacterController
{
  public:
    // Below this the hero stands (a released stick reads 0.249).
    static constexpr float WalkingSpeed = 0.25f;
    // Attack speeds at or below 0 act as this one: every wait and turn divides by it.
    static constexpr float SlowestAttackSpeed = 0.1f;

    engine::Ref<engine::Joystick> Joystick; // set by EnableControl
    float Speed = 0.0f;                     // walking speed factor

    // Designer fields (set in the hero's template).
    PlayerType playerType = PlayerType::Warrior;
    engine::Ref<engine::RigidBody> rigidbody;
    engine::Ref<engine::Animator> animator;
    engine::Ref<::game::MortalCharacter> mortalCharacter;
    engine::Ref<CharacterExperience> characterExperience;

    int32_t AttackPower = 0;
    float CriticalProbability = 0.0f;
    float CriticalMultiplayer = 0.0f; // used rounded to a whole number, halves to even
    int32_t ExperienceBonus = 0;
    float LifeSteal = 0.0f;

    engine::TemplateRef<> projectile; // carries a Trap (or TrapRicochet) on its root
    engine::Ref<engine::Transform> projectileStartBone;

    // A projectile flies this far, over RangeAttackProjectileMaxDistance / RangeAttackProjectileSpeed
    // seconds.
    float RangeAttackProjectileSpeed = 50.0f;
    float RangeAttackProjectileMaxDistance = 250.0f;

    void OnStart() override;
    void OnPhysicsStep() override;

    ::game::MortalCharacter* MortalCharacter() const;
    float AttackSpeed() const { return attackSpeed; }
    void SetAttackSpeed(float value);
    int32_t TotalDamage() const { return totalDamage; }
    void AddToChecksum(engine::StateHash& hash) const override;
    void EnableControl(engine::Ref<engine::Joystick> joystick);
    // The stick no longer steers the hero, which stands where it is.
    void DisableControl();
    bool IsControlEnabled() const { return isControlEnabled; }

    // ICharacterController.
    void StartAttack(Target& target) override;
    void StopAttack(Target& target) override;
    void StopAttack() override;
    void ApplyDamage() override;
    void Shoot() override;
    void Loaded() override;
    void StartMovement() override;

    // The damage of one blow or projectile: AttackPower, multiplied on a critical draw.
    int32_t ComputeDamage();

    // What the hero is up to, for the HUD, tests and the results screen.
    bool IsAttacking() const { return isAttack; }
    bool IsBowLoaded() const { return bowLoaded; }
    glm::vec3 TargetPosition() const { return targetPosition; }
    const std::vector<engine::Ref<Target>>& Targets() const { return targets; }

  private:
    friend void RegisterHeroTypes();

    engine::Task<void> RotateToTarget();
    engine::Task<void> Shooting(engine::CancellationToken token);
    engine::Task<void> Casting(engine::CancellationToken token);
    // What runs a loop, and what ends the attack when the loop ends on its own or fails.
    engine::Task<void> RunAttackLoop(engine::Task<void> loop,
                                     std::shared_ptr<engine::CancellationSource> source);
    void StartAttackLoop();
    // Back to idle: the style's animator parameters reset and a running loop told to stop.
    void EndAttack();

    // Shoot_b (and Reload_b) off, unless a newer loop has started since loop `loop`.
    void ResetAttackParameters(uint64_t loop);

    void AfterHit(int32_t damage, Target& target, bool wasAlive);
    void CreditKill(Target& target);

    float EffectiveAttackSpeed() const;
    float AnimatorSpeed() const;
    engine::RigidBody& Body() const;
    // The nearest live listed target, by squared distance to the body; the earlier one on a tie.
    Target* NearestTarget() const;
    glm::vec3 HorizontalDirectionTo(glm::vec3 point) const;
    engine::TweenHandle TurnTowards(glm::vec3 direction, float seconds);
    bool HasLiveTarget() const;
    void PruneDestroyed();

    float attackSpeed = 1.0f;
    bool bowLoaded = false;
    bool isAttack = false;
    std::vector<engine::Ref<Target>> targets;
    glm::vec3 targetPosition{0.0f};
    bool isControlEnabled = false;
    int32_t totalDamage = 0;
    std::shared_ptr<engine::CancellationSource> cancellationTokenSource;
    uint64_t loopSerial_ = 0; // counts shooting and casting loops started

    // Deaths watched per entry, dropped once the watched target is gone.
    std::vector<engine::Subscription> deathWatches_;
    // Targets whose kill has been credited, so a corpse hit again credits nothing more.
    std::vector<engine::Ref<Target>> credited_;
};

} // namespace game
