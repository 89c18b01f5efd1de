#pragma once
// The ranged half of an attack, shared by the hero's and the enemy's controllers: the shooting loop
// (draw with "Reload_b", wait for the bow and the turn, aim again, release with "Shoot_b", wait for
// the arrow to leave, repeat) and the casting loop ("Shoot_b" on, aim and turn every 2 / attack speed
// seconds), and the projectile each shot or cast event releases. The owner keeps its designer
// fields and tells the loop, through its rules, whom it aims at, how a caster turns and what a
// projectile carries.
//
// A turn that ends for any reason counts as done, so a killed turn never stalls a bow; a loop that
// ends, on its own or by failing, ends the attack, so the next target starts a new loop; a shot
// event with no loop running releases nothing; a projectile is removed at the end of its flight
// unless its trap has gone off or is between ricochets; an attack speed of 0 or less acts as a slow
// one.
#include "engine/core/Cancellation.h"
#include "engine/routine/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class Animator;
class Component;
class RigidBody;
class SceneObject;
class Transform;
} // namespace engine

namespace game
{

class Trap;

enum class AttackLoopStyle
{
    Shooting,
    Casting,
};

class AttackLoop
{
  public:
    // Below this "Speed_f" the owner stands.
    static constexpr float WalkingSpeed = 0.25f;
    // Attack speeds at or below 0 act as this one: every wait and turn divides by it.
    static constexpr float SlowestAttackSpeed = 0.1f;

    // The owner's designer fields the loop reads. They stay the owner's, which registers them, and
    // outlive the loop, which is one of the owner's members.
    struct Fields
    {
        const engine::Ref<engine::Animator>& animator;
        const engine::Ref<engine::RigidBody>& rigidbody;
        const float& attackSpeed;
        const engine::TemplateRef<>& projectile;
        const engine::Ref<engine::Transform>& projectileStartBone;
        const float& projectileSpeed;
        const float& projectileMaxDistance;
    };

    // What differs between owners.
    struct Rules
    {
        // Names the owner in the log.
        std::string ownerName;
        // The loop goes on while this holds; empty: until it is stopped.
        std::function<bool()> hasTarget;
        // Where the next shot or cast goes; nothing leaves the last aim point and the turn alone.
        std::function<std::optional<glm::vec3>(AttackLoopStyle)> aimPoint;
        // A caster turns while its legs walk, or only standing; its turn takes 0.25 s, or 0.25 s over
        // the attack speed.
        bool castTurnsWhileWalking = false;
        bool castTurnScalesWithSpeed = true;
        // Readies a projectile just placed (trap is its root's Trap, if any): its damage roll and
        // what follows its hits. False when it removed the projectile instead. Empty: the
        // projectile's template carries its own damage.
        std::function<bool(engine::SceneObject& projectile, Trap* trap)> arm;
    };

    AttackLoop(engine::Component& owner, Fields fields, Rules rules);
    AttackLoop(const AttackLoop&) = delete;
    AttackLoop& operator=(const AttackLoop&) = delete;

    // Marks the owner as attacking or not; a loop that ends on its own clears it.
    bool IsAttacking() const { return isAttack; }
    void SetAttacking(bool attacking) { isAttack = attacking; }

    // Starts a loop as a routine of the owner.
    void Start(AttackLoopStyle style);
    // Tells the running loop, if any, to stop; it notices on a later frame.
    void Stop();

    // The animation's events: a shot or cast released, the bow drawn.
    void Shoot();
    void Loaded() { bowLoaded = true; }

    bool IsBowLoaded() const { return bowLoaded; }
    glm::vec3 TargetPosition() const { return targetPosition; }
    void SetTargetPosition(glm::vec3 position) { targetPosition = position; }

    float EffectiveAttackSpeed() const;
    float AnimatorSpeed() const;
    glm::vec3 HorizontalDirectionTo(glm::vec3 point) const;
    engine::TweenHandle TurnTowards(glm::vec3 direction, float seconds);

  private:
    engine::Task<void> Shooting(engine::CancellationToken token);
    engine::Task<void> Casting(engine::CancellationToken token);
    // What runs a loop, and what ends the attack when the loop ends on its own or fails.
    engine::Task<void> Run(engine::Task<void> loop, std::shared_ptr<engine::CancellationSource> source);
    // Shoot_b (and a bow's Reload_b) off, unless a newer loop has started since loop `loop`.
    void ResetAttackParameters(uint64_t loop);

    bool HasTarget() const;
    // Moves the aim point where the rules say; false when they leave it.
    bool Aim(AttackLoopStyle style);
    engine::RigidBody& Body() const;

    engine::Component& owner_;
    Fields fields_;
    Rules rules_;

    AttackLoopStyle style_ = AttackLoopStyle::Shooting;
    bool isAttack = false;
    bool bowLoaded = false;
    glm::vec3 targetPosition{0.0f};
    std::shared_ptr<engine::CancellationSource> cancellationTokenSource;
    uint64_t loopSerial_ = 0; // counts the loops started
};

} // namespace game
