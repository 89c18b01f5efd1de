/*
 * Runs an enemy's attacks on one target at a time. StartAttack stores the target and, for a bow or
 * staff, launches a coroutine loop that aims, turns the body and sets animator flags; the loop
 * itself releases no projectile. Shoot, Loaded and ApplyDamage do the work of the moment: they
 * launch the projectile, mark the bow ready and strike the target. The loop and these calls meet
 * in bowLoaded, targetPosition and the cancellation source. StopAttack cancels that source, and a
 * serial number keeps a loop that ends late from disturbing its successor.
 */
#include "game/combat/EnemyPlayerController.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"
#include "game/combat/Trap.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game
{

namespace
{

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kAimHeight = 2.0f;

// Vectors of length 1e-5 or less become exactly zero instead of being divided by almost nothing.
// Callers rely on that exact zero to recognise that there is no direction to turn to.
glm::vec3 NormalizedOrZero(glm::vec3 v)
{
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// Exact comparison is enough because the directions tested here come from NormalizedOrZero, which
// returns either a literal zero or a vector of about unit length.
bool IsZero(glm::vec3 v)
{
    return v == glm::vec3(0.0f);
}

bool IsRanged(WeaponType weapon)
{
    return weapon == WeaponType::Bow || weapon == WeaponType::Staff;
}

} // namespace

// The field may have been filled in without passing through SetAttackSpeed, so the animator is
// given its value here.
void EnemyPlayerController::OnStart()
{
    SetAttackSpeed(attackSpeed);
}

// Stores the value as given; only the animator and the timing calculations see the raised minimum,
// so AttackSpeed() returns what was set.
void EnemyPlayerController::SetAttackSpeed(float value)
{
    attackSpeed = value;
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetFloat("AttackSpeed_f", EffectiveAttackSpeed());
    }
}

// The result is used as a divisor and must stay positive. Both 0 and 0.05 give 0.1, which makes
// the bow's first turn last 0.25 / 0.1 = 2.5 seconds and the pause between casts 20 seconds.
float EnemyPlayerController::EffectiveAttackSpeed() const
{
    return attackSpeed > SlowestAttackSpeed ? attackSpeed : SlowestAttackSpeed;
}

// Without an animator the speed reads as 0, which counts as standing, so an archer still turns.
float EnemyPlayerController::AnimatorSpeed() const
{
    const engine::Animator* anim = animator.Get();
    return anim ? anim->GetFloat("Speed_f") : 0.0f;
}

// A missing body throws instead of returning null. Inside an attack loop the exception reaches
// RunAttackLoop, which ends the attack and passes it on.
engine::RigidBody& EnemyPlayerController::Body() const
{
    engine::RigidBody* body = rigidbody.Get();
    if (!body)
    {
        throw std::runtime_error(Object().Path() + ": EnemyPlayerController has no rigid body to turn");
    }
    return *body;
}

glm::vec3 EnemyPlayerController::AimPoint() const
{
    const Target* current = target.Get();
    return current ? current->GetTransform().Position() + kUp * kAimHeight : targetPosition;
}

// Dropping the height difference keeps the turn about the vertical axis. A point straight above or
// below the body gives zero, and the loops then skip the turn.
glm::vec3 EnemyPlayerController::HorizontalDirectionTo(glm::vec3 point) const
{
    glm::vec3 offset = point - Body().GetTransform().Position();
    offset.y = 0.0f;
    return NormalizedOrZero(offset);
}

engine::TweenHandle EnemyPlayerController::TurnTowards(glm::vec3 direction, float seconds)
{
    return engine::Tweens::Rotate(Body().Object(), engine::Transform::LookRotation(direction, kUp), seconds);
}

// ---------------------------------------------------------------- starting and stopping

void EnemyPlayerController::StartAttack(Target& attacked)
{
    // Replaced even while an attack is running: the current loop picks up the new target the next
    // time it calls AimPoint, so the weapon setup below runs just once per attack.
    target = engine::Ref<Target>(attacked);
    if (!isAttack)
    {
        isAttack = true;
        switch (weaponType)
        {
        case WeaponType::Bow:
        case WeaponType::Staff:
            StartAttackLoop();
            break;
        case WeaponType::Melee:
            if (engine::Animator* anim = animator.Get())
            {
                anim->SetInt("MeleeType_int", static_cast<int32_t>(meleeType));
            }
            break;
        case WeaponType::BareHand:
            break;
        }
    }
    // Must come after the attack has been set up. If the target is already dead, the subscription
    // reports it at once, and StopAttack then has to find isAttack set and the new source in place
    // to cancel.
    WatchDeathOf(attacked);
}

void EnemyPlayerController::WatchDeathOf(Target& watched)
{
    MortalCharacter* mortal = watched.mortalCharacter.Get();
    if (!mortal)
    {
        return;
    }
    // Entries whose character no longer exists are dropped first, so the list does not grow with
    // every enemy ever fought.
    std::erase_if(deathWatches_, [](const auto& watch) { return !watch.first.IsAlive(); });
    if (std::any_of(deathWatches_.begin(), deathWatches_.end(),
                    [mortal](const auto& watch) { return watch.first.Get() == mortal; }))
    {
        return;
    }
    // The current value comes at once: a target already dead when reported is dropped straight away.
    engine::Ref<EnemyPlayerController> self(*this);
    // The callback holds a handle and not a bare this pointer, so a report that arrives after the
    // controller has gone does nothing.
    engine::Subscription watch = mortal->IsDead.Subscribe(
        [self](bool dead)
        {
            if (EnemyPlayerController* controller = self.Get(); controller && dead)
            {
                controller->StopAttack();
                controller->isAttack = false;
            }
        });
    deathWatches_.emplace_back(engine::Ref<MortalCharacter>(*mortal), std::move(watch));
}

void EnemyPlayerController::StopAttack(Target& /*leaving*/)
{
    // A single target: whichever is named, the attack ends.
    StopAttack();
}

// Clears the target even when no attack is running. targetPosition is kept, so AimPoint still has
// a last point to return while a cancelled loop winds down.
void EnemyPlayerController::StopAttack()
{
    target.Reset();
    if (!isAttack)
    {
        return;
    }
    isAttack = false;
    if (IsRanged(weaponType))
    {
        if (cancellationTokenSource)
        {
            cancellationTokenSource->Cancel();
        }
    }
    else if (weaponType == WeaponType::Melee)
    {
        if (engine::Animator* anim = animator.Get())
        {
            anim->SetInt("MeleeType_int", -1);
        }
    }
}

// A blow may land after the attack has stopped or the target has vanished; both cases are dropped
// here. The weapon type is not checked, so any caller during an attack deals AttackPower.
void EnemyPlayerController::ApplyDamage()
{
    if (!isAttack)
    {
        return;
    }
    if (Target* struck = target.Get())
    {
        struck->ApplyDamage(AttackPower);
    }
}

// ---------------------------------------------------------------- shooting and casting

void EnemyPlayerController::StartAttackLoop()
{
    // Shared ownership lets an older loop keep its own source after the member has been replaced,
    // which is how RunAttackLoop tells whether it is still the current one.
    auto source = std::make_shared<engine::CancellationSource>();
    cancellationTokenSource = source;
    // Raised before the loop's tasks are created, because they copy this number when they begin.
    // If loop 1 is stopped and loop 2 starts, loop 1 still holds 1 while the member is 2, so its
    // late reset is ignored.
    ++loopSerial_;
    engine::Task<void> loop =
        weaponType == WeaponType::Bow ? Shooting(source->Token()) : Casting(source->Token());
    StartRoutine(RunAttackLoop(std::move(loop), source));
}

void EnemyPlayerController::ResetAttackParameters(uint64_t loop)
{
    // A loop stopped by its target leaving notices on a later frame, perhaps after the next target
    // started a new loop: its reset must not undo the new draw or cast.
    if (loop != loopSerial_)
    {
        return;
    }
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetBool("Shoot_b", false);
        if (weaponType == WeaponType::Bow)
        {
            anim->SetBool("Reload_b", false);
        }
    }
}

engine::Task<void> EnemyPlayerController::RunAttackLoop(engine::Task<void> loop,
                                                        std::shared_ptr<engine::CancellationSource> source)
{
    // A loop that fails ends the attack: an enemy still marked as attacking would never start a loop
    // for its next target.
    const uint64_t serial = loopSerial_;
    try
    {
        // An ordinary stop returns normally from here, since both loops absorb the cancellation of
        // their own token.
        co_await loop;
    }
    catch (const engine::OperationCancelled&)
    {
        throw; // the enemy's object went away
    }
    catch (...)
    {
        // Only the loop that owns the current source may end the attack; a late failure of a
        // replaced loop must leave its successor running.
        if (cancellationTokenSource == source && isAttack)
        {
            isAttack = false;
            source->Cancel();
        }
        ResetAttackParameters(serial);
        throw;
    }
}

// Each pass is one arrow, paced by bowLoaded: the pass clears it, Loaded sets it to end the first
// wait, and Shoot clears it again to end the second.
engine::Task<void> EnemyPlayerController::Shooting(engine::CancellationToken token)
{
    const uint64_t serial = loopSerial_;
    engine::RoutineScheduler& routines = GetWorld().Routines();
    while (!token.IsCancelled())
    {
        bowLoaded = false;
        if (engine::Animator* anim = animator.Get())
        {
            anim->SetBool("Shoot_b", false);
            anim->SetBool("Reload_b", true);
        }
        targetPosition = AimPoint();
        glm::vec3 direction = HorizontalDirectionTo(targetPosition);

        // A walking archer does not turn; a turn that ends for any reason counts as done.
        engine::TweenHandle turn;
        if (!IsZero(direction) && AnimatorSpeed() < WalkingSpeed)
        {
            turn = TurnTowards(direction, 0.25f / EffectiveAttackSpeed());
        }
        try
        {
            // The shot waits for whichever finishes later, the draw or the turn. When no turn was
            // started the handle is still the default one, which has to count as inactive for a
            // walking archer to shoot.
            auto ready = engine::WaitUntil(
                routines, [this, turn] { return bowLoaded && !turn.IsActive(); }, token);
            co_await ready;

            // The target may have moved during the draw, so the aim is refreshed. This correction
            // is five times shorter than the first turn and is not waited for.
            if (!IsZero(direction) && AnimatorSpeed() < WalkingSpeed)
            {
                targetPosition = AimPoint();
                direction = HorizontalDirectionTo(targetPosition);
                if (!IsZero(direction))
                {
                    TurnTowards(direction, 0.05f / EffectiveAttackSpeed());
                }
            }
            if (engine::Animator* anim = animator.Get())
            {
                anim->SetBool("Shoot_b", true);
                anim->SetBool("Reload_b", false);
            }
            auto released = engine::WaitWhile(
                routines, [this] { return bowLoaded; }, token);
            co_await released;
        }
        catch (const engine::OperationCancelled&)
        {
            // If this loop's own token was cancelled, the stop is a normal one: the while
            // condition ends the loop and the reset below runs. Any other cancellation is passed
            // on.
            if (!token.IsCancelled())
            {
                throw;
            }
        }
    }
    ResetAttackParameters(serial);
}

// Keeps "Shoot_b" on for the whole loop and only refreshes the aim at intervals. It never looks at
// bowLoaded; the spell leaves when Shoot is called.
engine::Task<void> EnemyPlayerController::Casting(engine::CancellationToken token)
{
    const uint64_t serial = loopSerial_;
    engine::RoutineScheduler& routines = GetWorld().Routines();
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetBool("Shoot_b", true);
    }
    while (!token.IsCancelled())
    {
        targetPosition = AimPoint();
        // A caster turns to its target whether its legs are walking or not.
        const glm::vec3 direction = HorizontalDirectionTo(targetPosition);
        if (!IsZero(direction))
        {
            // This turn has a fixed length, unlike the archer's, which shrinks as attack speed
            // rises.
            TurnTowards(direction, 0.25f);
        }
        try
        {
            // Attack speed 1 waits 2 seconds, 4 waits half a second, and 0 is raised to 0.1 and
            // waits 20.
            auto wait = engine::Delay(routines, 2.0 / EffectiveAttackSpeed(), token);
            co_await wait;
        }
        catch (const engine::OperationCancelled&)
        {
            if (!token.IsCancelled())
            {
                throw;
            }
        }
    }
    ResetAttackParameters(serial);
}

void EnemyPlayerController::Shoot()
{
    // Cleared before any early return, so the archer's wait for release ends even when no
    // projectile can be launched.
    bowLoaded = false;
    // No loop was ever started (a melee or bare-handed enemy, a clip playing before any attack), or
    // the last one has stopped: nothing leaves.
    if (!cancellationTokenSource || cancellationTokenSource->IsCancelled())
    {
        return;
    }
    const engine::SceneObject* model = projectile.Root();
    if (!model)
    {
        engine::Log::Write(Object().Path() + ": EnemyPlayerController has no projectile to release");
        return;
    }
    engine::World& world = GetWorld();
    const engine::Transform* bone = projectileStartBone.Get();
    // Without a bone the projectile starts at the enemy's own position.
    const glm::vec3 start = bone ? bone->Position() : GetTransform().Position();
    engine::SceneObject& copy = world.Instantiate(*model, start);
    engine::Transform& flying = copy.GetTransform();
    // Aims at the point the loop stored last, height included, and not at the target's present
    // position, so a target that has moved since can be missed.
    flying.SetRotation(engine::Transform::LookRotation(NormalizedOrZero(targetPosition - start), kUp));

    // The default values give 250 / 50 = 5 seconds. A speed of 0 or less gives 0 instead of a
    // division by zero or a negative time.
    const float duration = RangeAttackProjectileSpeed > 0.0f
                               ? RangeAttackProjectileMaxDistance / RangeAttackProjectileSpeed
                               : 0.0f;
    engine::TweenHandle flight =
        engine::Tweens::Move(copy, flying.Position() + flying.Forward() * RangeAttackProjectileSpeed,
                             duration, engine::Ease::Linear, false);
    Trap* trap = copy.GetComponent<Trap>();
    // The completion callback runs later, when the projectile or its trap may already be gone, so
    // it captures handles and looks both up again.
    engine::Ref<engine::SceneObject> thrown = copy.Handle();
    engine::Ref<Trap> armed = trap ? engine::Ref<Trap>(*trap) : engine::Ref<Trap>();
    flight.OnComplete(
        [thrown, armed]
        {
            engine::SceneObject* left = thrown.Get();
            if (!left)
            {
                return; // its trap went off and removed it already
            }
            if (const Trap* charge = armed.Get())
            {
                if (!charge->active)
                {
                    return; // set off: the trap removes itself once its burst is over
                }
                if (const engine::ParticleEffect* burst = charge->particleSystem.Get();
                    burst && burst->IsPlaying())
                {
                    return; // a ricochet between hits decides for itself where it goes next
                }
            }
            // Reached when the projectile has no trap, or when its trap is still active and no
            // burst is playing.
            left->GetWorld().Destroy(*left);
        });
    if (trap)
    {
        trap->SetFlight(flight);
    }
}

// Fulfils one half of the archer's first wait; the other half is the end of the turn.
void EnemyPlayerController::Loaded()
{
    bowLoaded = true;
}

// Nothing to do for this enemy: FollowingRange does the walking.
void EnemyPlayerController::StartMovement() {}

} // namespace game
