#include "game/combat/PlayerController.h"

#include "engine/core/StateHash.h"

#include "game/combat/AttackRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/combat/Target.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceSpawner.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/Random.h"
#include "engine/input/Joystick.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

bool IsZero(glm::vec3 v)
{
    return v == glm::vec3(0.0f);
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

PlayerController::PlayerController()
    : loop_(*this,
            {animator, rigidbody, attackSpeed, projectile, projectileStartBone, RangeAttackProjectileSpeed,
             RangeAttackProjectileMaxDistance},
            {.ownerName = "PlayerController",
             .hasTarget = [this] { return HasLiveTarget(); },
             .aimPoint = [this](AttackLoopStyle style) -> std::optional<glm::vec3>
             {
                 const Target* nearest = NearestTarget();
                 if (!nearest)
                 {
                     return std::nullopt;
                 }
                 // A caster aims above the target, an archer at it.
                 const glm::vec3 at = nearest->GetTransform().Position();
                 return style == AttackLoopStyle::Casting ? at + kUp * kCasterAimHeight : at;
             },
             .castTurnsWhileWalking = false,
             .castTurnScalesWithSpeed = true,
             .arm = [this](engine::SceneObject& copy, Trap* trap) { return ArmProjectile(copy, trap); }})
{
}

void PlayerController::OnCreated()
{
    // The hero's own character shows the damage it takes. Its neighbours are all there by now.
    if (::game::MortalCharacter* own = Object().GetComponent<::game::MortalCharacter>())
    {
        engine::Ref<::game::MortalCharacter> hit(*own);
        Own(own->Hit.Subscribe(
            [hit](const int32_t& taken, const bool& dodged, const engine::Ref<engine::SceneObject>&)
            {
                if (const ::game::MortalCharacter* character = hit.Get(); character && !dodged)
                {
                    ShowingUpValuesPool::ShowTakenDamage(*character, taken, false);
                }
            }));
    }
}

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
        anim->SetFloat("AttackSpeed_f", loop_.EffectiveAttackSpeed());
    }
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

void PlayerController::StartAttack(Target& target)
{
    targets.emplace_back(target);
    if (!loop_.IsAttacking())
    {
        loop_.SetAttacking(true);
        switch (playerType)
        {
        case PlayerType::Caster:
        case PlayerType::Archer:
            loop_.Start(playerType == PlayerType::Archer ? AttackLoopStyle::Shooting
                                                         : AttackLoopStyle::Casting);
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
    if (loop_.IsAttacking() && targets.empty())
    {
        EndAttack();
    }
    else if (!targets.empty())
    {
        StartRoutine(RotateToTarget());
        if (const Target* nearest = NearestTarget())
        {
            loop_.SetTargetPosition(nearest->GetTransform().Position());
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
    if (loop_.IsAttacking() && targets.empty())
    {
        EndAttack();
    }
}

void PlayerController::EndAttack()
{
    loop_.SetAttacking(false);
    if (playerType == PlayerType::Warrior)
    {
        if (engine::Animator* anim = animator.Get())
        {
            anim->SetInt("MeleeType_int", -1);
        }
    }
    else
    {
        loop_.Stop();
    }
}

engine::Task<void> PlayerController::RotateToTarget()
{
    engine::RoutineScheduler& routines = GetWorld().Routines();
    while (!targets.empty() && loop_.AnimatorSpeed() > WalkingSpeed)
    {
        // Named: g++ 12 may end temporaries of a co_await expression too early.
        auto wait = engine::Delay(routines, 0.1);
        co_await wait;
    }
    if (const Target* nearest = NearestTarget())
    {
        const glm::vec3 direction = loop_.HorizontalDirectionTo(nearest->GetTransform().Position());
        if (!IsZero(direction))
        {
            loop_.TurnTowards(direction, 0.25f / loop_.EffectiveAttackSpeed());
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
    return engine::SaturateToInt32(damage);
}

void PlayerController::ApplyDamage()
{
    const std::vector<engine::Ref<Target>> listed = targets;
    if (!loop_.IsAttacking())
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
        target->ApplyDamage(damage, Object().Handle());
        if (!entry)
        {
            continue;
        }
        AfterHit(damage, *target, true);
    }
    PruneDestroyed();
    if (loop_.IsAttacking() && targets.empty())
    {
        EndAttack();
    }
}

void PlayerController::AfterHit(int32_t damage, Target& target, bool wasAlive)
{
    totalDamage = engine::SaturateToInt32(int64_t{totalDamage} + damage);
    ::game::MortalCharacter* self = mortalCharacter.Get();
    if (LifeSteal > 0.0f && self)
    {
        const int64_t heal = RoundHalfToEven(static_cast<double>(LifeSteal * static_cast<float>(damage)));
        // Heal leaves a dead hero alone: a projectile landing after its death brings nobody back.
        self->Heal(engine::SaturateToInt32(heal));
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

// ---------------------------------------------------------------- projectiles

bool PlayerController::ArmProjectile(engine::SceneObject& copy, Trap* trap)
{
    if (!trap)
    {
        engine::Log::Write(copy.Path() + ": a projectile needs a Trap on its root; removed");
        GetWorld().Destroy(copy);
        return false;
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
    return true;
}

void PlayerController::Shoot()
{
    loop_.Shoot();
}

void PlayerController::Loaded()
{
    loop_.Loaded();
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
