#include "game/combat/AttackLoop.h"

#include "game/combat/Trap.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathHelpers.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <stdexcept>
#include <utility>

namespace game
{

namespace
{

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

bool IsZero(glm::vec3 v)
{
    return v == glm::vec3(0.0f);
}

} // namespace

AttackLoop::AttackLoop(engine::Component& owner, Fields fields, Rules rules)
    : owner_(owner), fields_(fields), rules_(std::move(rules))
{
}

float AttackLoop::EffectiveAttackSpeed() const
{
    // NaN fails the comparison and lands on the floor as well.
    return fields_.attackSpeed > SlowestAttackSpeed ? fields_.attackSpeed : SlowestAttackSpeed;
}

float AttackLoop::AnimatorSpeed() const
{
    const engine::Animator* anim = fields_.animator.Get();
    return anim ? anim->GetFloat("Speed_f") : 0.0f;
}

engine::RigidBody& AttackLoop::Body() const
{
    engine::RigidBody* body = fields_.rigidbody.Get();
    if (!body)
    {
        throw std::runtime_error(owner_.Object().Path() + ": " + rules_.ownerName +
                                 " has no rigid body to turn");
    }
    return *body;
}

glm::vec3 AttackLoop::HorizontalDirectionTo(glm::vec3 point) const
{
    glm::vec3 offset = point - Body().GetTransform().Position();
    offset.y = 0.0f;
    return engine::NormalizedOrZero(offset);
}

engine::TweenHandle AttackLoop::TurnTowards(glm::vec3 direction, float seconds)
{
    return engine::Tweens::Rotate(Body().Object(), engine::Transform::LookRotation(direction, kUp), seconds);
}

bool AttackLoop::HasTarget() const
{
    return !rules_.hasTarget || rules_.hasTarget();
}

bool AttackLoop::Aim(AttackLoopStyle style)
{
    const std::optional<glm::vec3> aim = rules_.aimPoint(style);
    if (aim)
    {
        targetPosition = *aim;
    }
    return aim.has_value();
}

void AttackLoop::Start(AttackLoopStyle style)
{
    auto source = std::make_shared<engine::CancellationSource>();
    cancellationTokenSource = source;
    ++loopSerial_;
    style_ = style;
    engine::Task<void> loop =
        style == AttackLoopStyle::Shooting ? Shooting(source->Token()) : Casting(source->Token());
    owner_.StartRoutine(Run(std::move(loop), source));
}

void AttackLoop::Stop()
{
    if (cancellationTokenSource)
    {
        cancellationTokenSource->Cancel();
    }
}

void AttackLoop::ResetAttackParameters(uint64_t loop)
{
    // A loop stopped by its target leaving only notices on a later frame, perhaps after a new target
    // has started the next loop: its reset must not undo the new loop's draw or cast.
    if (loop != loopSerial_)
    {
        return;
    }
    if (engine::Animator* anim = fields_.animator.Get())
    {
        anim->SetBool("Shoot_b", false);
        if (style_ == AttackLoopStyle::Shooting)
        {
            anim->SetBool("Reload_b", false);
        }
    }
}

engine::Task<void> AttackLoop::Run(engine::Task<void> loop,
                                   std::shared_ptr<engine::CancellationSource> source)
{
    // Whether the loop stops because its targets are gone or because it failed, the attack is over:
    // an owner still marked as attacking would never start a loop for the next target.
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
        // The owner's object went away; nothing is left to reset.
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

engine::Task<void> AttackLoop::Shooting(engine::CancellationToken token)
{
    const uint64_t serial = loopSerial_;
    engine::RoutineScheduler& routines = owner_.GetWorld().Routines();
    while (!token.IsCancelled() && HasTarget())
    {
        bowLoaded = false;
        if (engine::Animator* anim = fields_.animator.Get())
        {
            anim->SetBool("Shoot_b", false);
            anim->SetBool("Reload_b", true);
        }
        Aim(AttackLoopStyle::Shooting);
        glm::vec3 direction = HorizontalDirectionTo(targetPosition);

        // A walking archer does not turn. Done once the turn has ended, however: completed, replaced
        // by a newer turn or killed.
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

            if (!IsZero(direction) && AnimatorSpeed() < WalkingSpeed && Aim(AttackLoopStyle::Shooting))
            {
                direction = HorizontalDirectionTo(targetPosition);
                if (!IsZero(direction))
                {
                    TurnTowards(direction, 0.05f / EffectiveAttackSpeed());
                }
            }
            if (engine::Animator* anim = fields_.animator.Get())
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
                throw; // the owner's object went away, not the attack
            }
        }
    }
    // Also when the targets ran out without a stop: a bow left on "release" would loop its clip.
    ResetAttackParameters(serial);
}

engine::Task<void> AttackLoop::Casting(engine::CancellationToken token)
{
    const uint64_t serial = loopSerial_;
    engine::RoutineScheduler& routines = owner_.GetWorld().Routines();
    if (engine::Animator* anim = fields_.animator.Get())
    {
        anim->SetBool("Shoot_b", true);
    }
    while (!token.IsCancelled() && HasTarget())
    {
        Aim(AttackLoopStyle::Casting);
        const glm::vec3 direction = HorizontalDirectionTo(targetPosition);
        if (!IsZero(direction) && (rules_.castTurnsWhileWalking || AnimatorSpeed() < WalkingSpeed))
        {
            TurnTowards(direction, rules_.castTurnScalesWithSpeed ? 0.25f / EffectiveAttackSpeed() : 0.25f);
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

void AttackLoop::Shoot()
{
    bowLoaded = false;
    // An event that arrives after the attack stopped (or before any started) releases nothing.
    if (!cancellationTokenSource || cancellationTokenSource->IsCancelled())
    {
        return;
    }
    const engine::SceneObject* model = fields_.projectile.Root();
    if (!model)
    {
        engine::Log::Write(owner_.Object().Path() + ": " + rules_.ownerName +
                           " has no projectile to release");
        return;
    }
    engine::World& world = owner_.GetWorld();
    const engine::Transform* bone = fields_.projectileStartBone.Get();
    const glm::vec3 start = bone ? bone->Position() : owner_.GetTransform().Position();
    engine::SceneObject& copy = world.Instantiate(*model, start);
    engine::Transform& flying = copy.GetTransform();
    flying.SetRotation(
        engine::Transform::LookRotation(engine::NormalizedOrZero(targetPosition - start), kUp));

    Trap* trap = copy.GetComponent<Trap>();
    if (rules_.arm && !rules_.arm(copy, trap))
    {
        return;
    }

    const float duration =
        fields_.projectileSpeed > 0.0f ? fields_.projectileMaxDistance / fields_.projectileSpeed : 0.0f;
    engine::TweenHandle flight =
        engine::Tweens::Move(copy, flying.Position() + flying.Forward() * fields_.projectileSpeed, duration,
                             engine::Ease::Linear, false);
    // An armed projectile left lying at the end of its flight would hit whoever walks into it later.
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
            left->GetWorld().Destroy(*left);
        });
    // A ricochet ends this flight when it bounces, or it would cut the bounce short.
    if (trap)
    {
        trap->SetFlight(flight);
    }
}

} // namespace game
