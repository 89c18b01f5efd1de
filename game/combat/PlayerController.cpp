#include "game/combat/PlayerController.h"

#include "engine/core/StateHash.h"

#include "game/combat/AttackRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceSpawner.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/input/Joystick.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace game
{

namespace
{

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
// The released stick's "Speed_f": just under the standing threshold.
constexpr float kStandingSpeed = 0.249f;
constexpr float kCasterAimHeight = 2.0f;

glm::vec3 NormalizedOrZero(glm::vec3 v)
{
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

bool IsZero(glm::vec3 v)
{
    return v == glm::vec3(0.0f);
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Halves to the even neighbour: std::nearbyint in the default rounding mode.
int64_t RoundHalfToEven(double value)
{
    if (!std::isfinite(value))
    {
        return 0;
    }
    return static_cast<int64_t>(std::clamp(std::nearbyint(value), -9.0e18, 9.0e18));
}

} // namespace

void PlayerController::OnStart()
{
    totalDamage = 0;
    SetAttackSpeed(attackSpeed);
}

::game::MortalCharacter* PlayerController::MortalCharacter() const
{
    return mortalCharacter.Get();
}

void PlayerController::SetAttackSpeed(float value)
{
    attackSpeed = value;
    if (engine::Animator* anim = animator.Get())
    {
        // The animator gets the speed the waits use, so clips never freeze at 0.
        anim->SetFloat("AttackSpeed_f", EffectiveAttackSpeed());
    }
}

float PlayerController::EffectiveAttackSpeed() const
{
    // NaN fails the comparison and lands on the floor as well.
    return attackSpeed > SlowestAttackSpeed ? attackSpeed : SlowestAttackSpeed;
}

void PlayerController::EnableControl(engine::Ref<engine::Joystick> joystick)
{
    Joystick = std::move(joystick);
    isControlEnabled = true;
}

void PlayerController::DisableControl()
{
    isControlEnabled = false;
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetFloat("Speed_f", kStandingSpeed);
    }
}

float PlayerController::AnimatorSpeed() const
{
    const engine::Animator* anim = animator.Get();
    return anim ? anim->GetFloat("Speed_f") : 0.0f;
}

engine::RigidBody& PlayerController::Body() const
{
    engine::RigidBody* body = rigidbody.Get();
    if (!body)
    {
        throw std::runtime_error(Object().Path() + ": PlayerController has no rigid body to turn");
    }
    return *body;
}

void PlayerController::OnPhysicsStep()
{
    if (!isControlEnabled)
    {
        return;
    }
    if (const ::game::MortalCharacter* mortal = mortalCharacter.Get(); mortal && mortal->IsDead.Value())
    {
        return;
    }
    engine::RigidBody* body = rigidbody.Get();
    if (!body)
    {
        return;
    }
    const engine::Joystick* stick = Joystick.Get();
    const glm::vec2 axes = stick ? stick->Axes() : glm::vec2(0.0f);
    // The stick's deflection on the ground, not normalised: half a push walks at half speed.
    const glm::vec3 direction = kForward * axes.y + kRight * axes.x;
    engine::Transform& transform = body->Object().GetTransform();
    if (glm::length(direction) > 0.0f)
    {
        transform.SetRotation(engine::Transform::LookRotation(direction, kUp));
    }
    const float step = static_cast<float>(GetWorld().Time().FixedStep());
    body->MoveTo(transform.Position() + direction * (Speed * step * 0.02f));
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetFloat("Speed_f", glm::dot(direction, direction) + kStandingSpeed);
    }
}

// ---------------------------------------------------------------- targets

bool PlayerController::HasLiveTarget() const
{
    return std::any_of(targets.begin(), targets.end(),
                       [](const engine::Ref<Target>& t) { return t.IsAlive(); });
}

void PlayerController::PruneDestroyed()
{
    // A target removed from the scene without dying sends no exit; it must not keep an attack going.
    std::erase_if(targets, [](const engine::Ref<Target>& t) { return !t.IsAlive(); });
}

Target* PlayerController::NearestTarget() const
{
    const engine::RigidBody* body = rigidbody.Get();
    const glm::vec3 from = body ? body->GetTransform().Position() : GetTransform().Position();
    Target* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<Target>& entry : targets)
    {
        Target* target = entry.Get();
        if (!target)
        {
            continue;
        }
        const glm::vec3 offset = target->GetTransform().Position() - from;
        const float distance = glm::dot(offset, offset);
        if (distance < best)
        {
            best = distance;
            nearest = target;
        }
    }
    return nearest;
}

glm::vec3 PlayerController::HorizontalDirectionTo(glm::vec3 point) const
{
    glm::vec3 offset = point - Body().GetTransform().Position();
    offset.y = 0.0f;
    return NormalizedOrZero(offset);
}

engine::TweenHandle PlayerController::TurnTowards(glm::vec3 direction, float seconds)
{
    return engine::Tweens::Rotate(Body().Object(), engine::Transform::LookRotation(direction, kUp), seconds);
}

void PlayerController::StartAttack(Target& target)
{
    targets.emplace_back(target);
    if (!isAttack)
    {
        isAttack = true;
        switch (playerType)
        {
        case PlayerType::Caster:
        case PlayerType::Archer:
            StartAttackLoop();
            break;
        case PlayerType::Warrior:
            if (engine::Animator* anim = animator.Get())
            {
                anim->SetInt("MeleeType_int", 1);
            }
            StartRoutine(RotateToTarget());
            break;
        }
    }
    std::erase_if(deathWatches_, [](const engine::Subscription& s) { return !s.IsActive(); });
    if (::game::MortalCharacter* mortal = target.mortalCharacter.Get())
    {
        // One watch per entry: a target listed twice leaves the list twice when it dies. Its current
        // value comes at once, so a target already dead is dropped straight away.
        engine::Ref<Target> watched(target);
        engine::Ref<PlayerController> self(*this);
        deathWatches_.push_back(mortal->IsDead.Subscribe(
            [self, watched](bool dead)
            {
                PlayerController* controller = self.Get();
                Target* t = watched.Get();
                if (dead && controller && t)
                {
                    controller->StopAttack(*t);
                }
            }));
    }
}

void PlayerController::StopAttack(Target& target)
{
    const engine::Ref<Target> leaving(target);
    if (auto it = std::find(targets.begin(), targets.end(), leaving); it != targets.end())
    {
        targets.erase(it);
    }
    PruneDestroyed();
    if (isAttack && targets.empty())
    {
        EndAttack();
    }
    else if (!targets.empty())
    {
        StartRoutine(RotateToTarget());
        if (const Target* nearest = NearestTarget())
        {
            targetPosition = nearest->GetTransform().Position();
        }
    }
}

void PlayerController::StopAttack()
{
    const std::vector<engine::Ref<Target>> listed = targets;
    for (const engine::Ref<Target>& entry : listed)
    {
        if (Target* target = entry.Get())
        {
            StopAttack(*target);
        }
    }
    PruneDestroyed();
    if (isAttack && targets.empty())
    {
        EndAttack();
    }
}

void PlayerController::EndAttack()
{
    isAttack = false;
    if (playerType == PlayerType::Warrior)
    {
        if (engine::Animator* anim = animator.Get())
        {
            anim->SetInt("MeleeType_int", -1);
        }
    }
    else if (cancellationTokenSource)
    {
        cancellationTokenSource->Cancel();
    }
}

engine::Task<void> PlayerController::RotateToTarget()
{
    engine::RoutineScheduler& routines = GetWorld().Routines();
    while (!targets.empty() && AnimatorSpeed() > WalkingSpeed)
    {
        // Named: g++ 12 may end temporaries of a co_await expression too early.
        auto wait = engine::Delay(routines, 0.1);
        co_await wait;
    }
    if (const Target* nearest = NearestTarget())
    {
        const glm::vec3 direction = HorizontalDirectionTo(nearest->GetTransform().Position());
        if (!IsZero(direction))
        {
            TurnTowards(direction, 0.25f / EffectiveAttackSpeed());
        }
    }
}

// ---------------------------------------------------------------- damage

int32_t PlayerController::ComputeDamage()
{
    int64_t damage = AttackPower;
    const float draw = GetWorld().GetRandom().Range(0.0f, 1.0f);
    if (draw <= CriticalProbability)
    {
        damage *= RoundHalfToEven(CriticalMultiplayer);
    }
    return Saturate(damage);
}

void PlayerController::ApplyDamage()
{
    const std::vector<engine::Ref<Target>> listed = targets;
    if (!isAttack)
    {
        return;
    }
    for (const engine::Ref<Target>& entry : listed)
    {
        Target* target = entry.Get();
        // A target that died from an earlier blow of this swing (listed twice) is a corpse now.
        if (!target || target->IsDead())
        {
            continue;
        }
        const int32_t damage = ComputeDamage();
        target->ApplyDamage(damage);
        if (!entry)
        {
            continue;
        }
        AfterHit(damage, *target, true);
    }
    PruneDestroyed();
    if (isAttack && targets.empty())
    {
        EndAttack();
    }
}

void PlayerController::AfterHit(int32_t damage, Target& target, bool wasAlive)
{
    totalDamage = Saturate(int64_t{totalDamage} + damage);
    ::game::MortalCharacter* self = mortalCharacter.Get();
    if (LifeSteal > 0.0f && self)
    {
        const int64_t heal = RoundHalfToEven(static_cast<double>(LifeSteal * static_cast<float>(damage)));
        // Heal leaves a dead hero alone: a projectile landing after its death brings nobody back.
        self->Heal(Saturate(heal));
    }
    if (wasAlive && target.IsDead())
    {
        CreditKill(target);
    }
}

void PlayerController::CreditKill(Target& target)
{
    const engine::Ref<Target> killed(target);
    std::erase_if(credited_, [](const engine::Ref<Target>& t) { return !t.IsAlive(); });
    if (std::find(credited_.begin(), credited_.end(), killed) != credited_.end())
    {
        return;
    }
    const ExperienceSpawner* spawner = target.Object().GetComponent<ExperienceSpawner>();
    CharacterExperience* experience = characterExperience.Get();
    if (!spawner || !experience)
    {
        return;
    }
    credited_.push_back(killed);
    experience->Award(spawner->ExperienceCount + ExperienceBonus);
}

// ---------------------------------------------------------------- shooting and casting

void PlayerController::StartAttackLoop()
{
    auto source = std::make_shared<engine::CancellationSource>();
    cancellationTokenSource = source;
    ++loopSerial_;
    engine::Task<void> loop =
        playerType == PlayerType::Archer ? Shooting(source->Token()) : Casting(source->Token());
    StartRoutine(RunAttackLoop(std::move(loop), source));
}

void PlayerController::ResetAttackParameters(uint64_t loop)
{
    // A loop stopped by its target leaving only notices on a later frame, perhaps after a new target
    // has started the next loop: its reset must not undo the new loop's draw or cast.
    if (loop != loopSerial_)
    {
        return;
    }
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetBool("Shoot_b", false);
        if (playerType == PlayerType::Archer)
        {
            anim->SetBool("Reload_b", false);
        }
    }
}

engine::Task<void> PlayerController::RunAttackLoop(engine::Task<void> loop,
                                                   std::shared_ptr<engine::CancellationSource> source)
{
    // Whether the loop stops because its targets are gone or because it failed, the attack is over: a
    // hero still marked as attacking would never start a loop for the next target.
    const uint64_t serial = loopSerial_;
    auto endIfStillCurrent = [this, source]
    {
        if (cancellationTokenSource == source && isAttack)
        {
            isAttack = false;
            source->Cancel();
        }
    };
    try
    {
        co_await loop;
    }
    catch (const engine::OperationCancelled&)
    {
        // The hero's object went away; nothing is left to reset.
        throw;
    }
    catch (...)
    {
        endIfStillCurrent();
        ResetAttackParameters(serial);
        throw;
    }
    endIfStillCurrent();
}

engine::Task<void> PlayerController::Shooting(engine::CancellationToken token)
{
    const uint64_t serial = loopSerial_;
    engine::RoutineScheduler& routines = GetWorld().Routines();
    while (!token.IsCancelled() && HasLiveTarget())
    {
        bowLoaded = false;
        if (engine::Animator* anim = animator.Get())
        {
            anim->SetBool("Shoot_b", false);
            anim->SetBool("Reload_b", true);
        }
        targetPosition = NearestTarget()->GetTransform().Position();
        glm::vec3 direction = HorizontalDirectionTo(targetPosition);

        // Done once the turn has ended, however: completed, replaced by a newer turn or killed.
        engine::TweenHandle turn;
        if (!IsZero(direction) && AnimatorSpeed() < WalkingSpeed)
        {
            turn = TurnTowards(direction, 0.25f / EffectiveAttackSpeed());
        }
        try
        {
            auto ready = engine::WaitUntil(
                routines, [this, turn] { return bowLoaded && !turn.IsActive(); }, token);
            co_await ready;

            if (!IsZero(direction) && AnimatorSpeed() < WalkingSpeed)
            {
                if (const Target* nearest = NearestTarget())
                {
                    targetPosition = nearest->GetTransform().Position();
                    direction = HorizontalDirectionTo(targetPosition);
                    if (!IsZero(direction))
                    {
                        TurnTowards(direction, 0.05f / EffectiveAttackSpeed());
                    }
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
            if (!token.IsCancelled())
            {
                throw; // the hero's object went away, not the attack
            }
        }
    }
    // Also when the targets ran out without a stop: a bow left on "release" would loop its clip.
    ResetAttackParameters(serial);
}

engine::Task<void> PlayerController::Casting(engine::CancellationToken token)
{
    const uint64_t serial = loopSerial_;
    engine::RoutineScheduler& routines = GetWorld().Routines();
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetBool("Shoot_b", true);
    }
    while (!token.IsCancelled() && HasLiveTarget())
    {
        targetPosition = NearestTarget()->GetTransform().Position() + kUp * kCasterAimHeight;
        const glm::vec3 direction = HorizontalDirectionTo(targetPosition);
        if (!IsZero(direction) && AnimatorSpeed() < WalkingSpeed)
        {
            TurnTowards(direction, 0.25f / EffectiveAttackSpeed());
        }
        try
        {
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

void PlayerController::Shoot()
{
    bowLoaded = false;
    // An event that arrives after the attack stopped (or before any started) releases nothing.
    if (!cancellationTokenSource || cancellationTokenSource->IsCancelled())
    {
        return;
    }
    const engine::SceneObject* model = projectile.Root();
    if (!model)
    {
        engine::Log::Write(Object().Path() + ": PlayerController has no projectile to release");
        return;
    }
    engine::World& world = GetWorld();
    const engine::Transform* bone = projectileStartBone.Get();
    const glm::vec3 start = bone ? bone->Position() : GetTransform().Position();
    engine::SceneObject& copy = world.Instantiate(*model, start);
    engine::Transform& flying = copy.GetTransform();
    flying.SetRotation(engine::Transform::LookRotation(NormalizedOrZero(targetPosition - start), kUp));

    Trap* trap = copy.GetComponent<Trap>();
    if (!trap)
    {
        engine::Log::Write(copy.Path() + ": a projectile needs a Trap on its root; removed");
        world.Destroy(copy);
        return;
    }
    trap->hpDamage = ComputeDamage();
    if (auto* ricochet = dynamic_cast<TrapRicochet*>(trap))
    {
        if (const AttackRange* range = Object().GetComponentInChildren<AttackRange>())
        {
            ricochet->SetRicochetRange(range->Radius.Value());
        }
    }
    // Held by the projectile: the reports end with it, and a hero gone meanwhile is simply not told.
    engine::Ref<PlayerController> self(*this);
    copy.Own(trap->attackTarget.Subscribe(
        [self](const int32_t& damage, const engine::Ref<Target>& struck)
        {
            PlayerController* controller = self.Get();
            Target* target = struck.Get();
            if (controller && target)
            {
                // A trap strikes only live targets, so a report that finds its target dead is the killing
                // hit.
                controller->AfterHit(damage, *target, true);
            }
        }));

    const float duration = RangeAttackProjectileSpeed > 0.0f
                               ? RangeAttackProjectileMaxDistance / RangeAttackProjectileSpeed
                               : 0.0f;
    engine::TweenHandle flight =
        engine::Tweens::Move(copy, flying.Position() + flying.Forward() * RangeAttackProjectileSpeed,
                             duration, engine::Ease::Linear, false);
    // An armed projectile left lying at the end of its flight would hit whoever walks into it later.
    engine::Ref<Trap> armed(*trap);
    flight.OnComplete(
        [armed]
        {
            Trap* left = armed.Get();
            if (!left || !left->active)
            {
                return; // gone, or set off: the trap removes itself after its burst
            }
            if (const engine::ParticleEffect* burst = left->particleSystem.Get(); burst && burst->IsPlaying())
            {
                return; // a ricochet between hits decides for itself where it goes next
            }
            left->GetWorld().Destroy(left->Object());
        });
    // A ricochet ends this flight when it bounces, or it would cut the bounce short.
    trap->SetFlight(flight);
}

void PlayerController::Loaded()
{
    bowLoaded = true;
}

void PlayerController::StartMovement() {}

void PlayerController::AddToChecksum(engine::StateHash& hash) const
{
    // Damage dealt, and the stats abilities and levels raise.
    hash.Add(totalDamage);
    hash.Add(AttackPower);
    hash.Add(ExperienceBonus);
}

} // namespace game
