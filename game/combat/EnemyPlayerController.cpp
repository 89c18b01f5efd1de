#include "game/combat/EnemyPlayerController.h"

#include "game/combat/FollowingRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/combat/Target.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kAimHeight = 2.0f;

bool IsRanged(WeaponType weapon)
{
    return weapon == WeaponType::Bow || weapon == WeaponType::Staff;
}

} // namespace

EnemyPlayerController::EnemyPlayerController()
    : loop_(*this,
            {animator, rigidbody, attackSpeed, projectile, projectileStartBone, RangeAttackProjectileSpeed,
             RangeAttackProjectileMaxDistance},
            // One target, aimed 2 above by bow and staff alike, until the attack is stopped; a caster
            // turns whether walking or not, at one speed.
            {.ownerName = "EnemyPlayerController",
             .hasTarget = nullptr,
             .aimPoint = [this](AttackLoopStyle) -> std::optional<glm::vec3> { return AimPoint(); },
             .castTurnsWhileWalking = true,
             .castTurnScalesWithSpeed = false,
             .arm = nullptr})
{
}

void EnemyPlayerController::OnCreated()
{
    // Its neighbours are all there by now.
    if (MortalCharacter* own = Object().GetComponent<MortalCharacter>())
    {
        engine::Ref<EnemyPlayerController> self(*this);
        Own(own->Hit.Subscribe(
            [self](const int32_t& taken, const bool& dodged, const engine::Ref<engine::SceneObject>&)
            {
                if (EnemyPlayerController* controller = self.Get(); controller && !dodged)
                {
                    controller->ReactToHit(taken);
                }
            }));
    }
}

void EnemyPlayerController::ReactToHit(int32_t takenDamage)
{
    // Each step that finds what it needs missing is skipped with a line in the log; the others still
    // happen, so a scene without labels still has enemies that chase.
    engine::SceneObject& self = Object();
    const MortalCharacter* own = self.GetComponent<MortalCharacter>();
    if (!own)
    {
        return;
    }
    ShowingUpValuesPool::ShowTakenDamage(*own, takenDamage, true);
    FollowingRange* following = self.GetComponentInChildren<FollowingRange>();
    if (!following)
    {
        engine::Log::Write(self.Path() + ": no FollowingRange; the hit enemy does not chase");
        return;
    }
    // The first hero, passing over a fallen one that stayed in the scene when a live one is there: after
    // a respawn the corpse comes first, and chasing it would chase nobody.
    PlayerController* hero = nullptr;
    for (PlayerController* candidate : GetWorld().FindAll<PlayerController>())
    {
        const MortalCharacter* mortal = candidate->MortalCharacter();
        if (!mortal || !mortal->IsDead.Value())
        {
            hero = candidate;
            break;
        }
        if (!hero)
        {
            hero = candidate; // the first, should none be alive
        }
    }
    Target* heroTarget = hero ? hero->Object().GetComponentInChildren<Target>() : nullptr;
    if (!heroTarget)
    {
        engine::Log::Write(self.Path() + (hero ? ": the hero has no Target" : ": no hero in the scene") +
                           "; the hit enemy does not chase");
        return;
    }
    following->SetTarget(heroTarget->Object().Handle());
}

// The field may have been filled in without passing through SetAttackSpeed, so the animator is
// given its value here.
void EnemyPlayerController::OnStart()
{
    SetAttackSpeed(attackSpeed);
}

void EnemyPlayerController::SetAttackSpeed(float value)
{
    attackSpeed = value;
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetFloat("AttackSpeed_f", loop_.EffectiveAttackSpeed());
    }
}

glm::vec3 EnemyPlayerController::AimPoint() const
{
    const Target* current = target.Get();
    return current ? current->GetTransform().Position() + kUp * kAimHeight : loop_.TargetPosition();
}

// ---------------------------------------------------------------- starting and stopping

void EnemyPlayerController::StartAttack(Target& attacked)
{
    target = engine::Ref<Target>(attacked);
    if (!loop_.IsAttacking())
    {
        loop_.SetAttacking(true);
        switch (weaponType)
        {
        case WeaponType::Bow:
        case WeaponType::Staff:
            loop_.Start(weaponType == WeaponType::Bow ? AttackLoopStyle::Shooting : AttackLoopStyle::Casting);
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
    WatchDeathOf(attacked);
}

void EnemyPlayerController::WatchDeathOf(Target& watched)
{
    MortalCharacter* mortal = watched.mortalCharacter.Get();
    if (!mortal)
    {
        return;
    }
    std::erase_if(deathWatches_, [](const auto& watch) { return !watch.first.IsAlive(); });
    if (std::any_of(deathWatches_.begin(), deathWatches_.end(),
                    [mortal](const auto& watch) { return watch.first.Get() == mortal; }))
    {
        return;
    }
    // The current value comes at once: a target already dead when reported is dropped straight away.
    engine::Ref<EnemyPlayerController> self(*this);
    engine::Subscription watch = mortal->IsDead.Subscribe(
        [self](bool dead)
        {
            if (EnemyPlayerController* controller = self.Get(); controller && dead)
            {
                controller->StopAttack();
                controller->loop_.SetAttacking(false);
            }
        });
    deathWatches_.emplace_back(engine::Ref<MortalCharacter>(*mortal), std::move(watch));
}

void EnemyPlayerController::StopAttack(Target& /*leaving*/)
{
    // A single target: whichever is named, the attack ends.
    StopAttack();
}

void EnemyPlayerController::StopAttack()
{
    target.Reset();
    if (!loop_.IsAttacking())
    {
        return;
    }
    loop_.SetAttacking(false);
    if (IsRanged(weaponType))
    {
        loop_.Stop();
    }
    else if (weaponType == WeaponType::Melee)
    {
        if (engine::Animator* anim = animator.Get())
        {
            anim->SetInt("MeleeType_int", -1);
        }
    }
}

void EnemyPlayerController::ApplyDamage()
{
    if (!loop_.IsAttacking())
    {
        return;
    }
    if (Target* struck = target.Get())
    {
        struck->ApplyDamage(AttackPower, Object().Handle());
    }
}

void EnemyPlayerController::Shoot()
{
    // No loop was ever started (a melee or bare-handed enemy, a clip playing before any attack), or
    // the last one has stopped: nothing leaves.
    loop_.Shoot();
}

void EnemyPlayerController::Loaded()
{
    loop_.Loaded();
}

// Nothing to do for this enemy: FollowingRange does the walking.
void EnemyPlayerController::StartMovement() {}

} // namespace game
