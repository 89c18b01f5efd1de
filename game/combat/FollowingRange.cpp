/*
 * Chases one followed object across the ground plane, one physics step at a time. Trigger events
 * and outside callers choose that object through SetTarget, which also subscribes to its death,
 * and the physics step reads the stored target together with the attack range's CanAttack and
 * CanMove to decide between walking and standing. Once the owner is dead or Halt has run,
 * SetTarget only clears, so no later trigger can restart the chase.
 */
#include "game/combat/FollowingRange.h"

#include "game/combat/PlayerController.h"
#include "game/combat/Target.h"

#include "engine/scene/World.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace game
{

namespace
{
constexpr float kMinDirectionLength = 1e-5f;
// Added to the squared direction so a walking enemy's "Speed_f" is 1.249 and just below the walk
// threshold (0.25) when it stands.
constexpr float kSpeedBias = 0.249f;
constexpr float kStepScale = 0.02f;
} // namespace

void FollowingRange::OnStart()
{
    if (MortalCharacter* owner = mortalCharacter.Get())
    {
        Own(owner->IsDead.Subscribe(
            [this](bool dead)
            {
                if (dead)
                {
                    SetTarget({});
                }
            }));
    }
}

void FollowingRange::Halt()
{
    // Set before SetTarget so that the call already takes the closed branch; nothing here sets it
    // back to false.
    halted_ = true;
    SetTarget({});
    SetAnimatorSpeed(0.0f);
}

void FollowingRange::SetTarget(engine::Ref<engine::SceneObject> value)
{
    if (Closed())
    {
        _target.Reset();
        _hasTarget = false;
        return;
    }
    _target = value;
    _hasTarget = value.IsAlive();
    engine::SceneObject* followed = value.Get();
    if (!followed)
    {
        return;
    }
    // The leading qualifier is needed because the member function Target() hides the type name
    // inside this class.
    const ::game::Target* target = followed->GetComponent<::game::Target>();
    MortalCharacter* mortal = target ? target->mortalCharacter.Get() : nullptr;
    if (!mortal)
    {
        // An object without a living-or-dead state is still followed, but no death can end that
        // chase.
        return;
    }
    if (mortal->IsDead.Value())
    {
        // Following a corpse would walk the enemy onto it for good.
        SetTarget({});
        return;
    }
    // A corpse still counted in reach would hold the enemy still while it chases the living.
    if (AttackRange* range = attackRange.Get())
    {
        range->ReleaseDeadTargets();
    }
    // Without this check, each re-entry of the same hero would add another death subscription.
    if (std::any_of(watched_.begin(), watched_.end(),
                    [mortal](const engine::Ref<MortalCharacter>& m) { return m.Get() == mortal; }))
    {
        return;
    }
    std::erase_if(watched_, [](const engine::Ref<MortalCharacter>& m) { return !m.IsAlive(); });
    watched_.emplace_back(*mortal);
    Own(mortal->IsDead.Subscribe(
        [this](bool dead)
        {
            if (dead)
            {
                SetTarget({});
            }
        }));
}

void FollowingRange::OnTriggerEnter(engine::Collider& other)
{
    if (Closed() || !IsHeroBody(other))
    {
        return;
    }
    SetTarget(other.Object().Handle());
}

void FollowingRange::OnTriggerExit(engine::Collider& other)
{
    if (Closed() || !IsHeroBody(other))
    {
        return;
    }
    SetTarget({});
}

void FollowingRange::OnPhysicsStep()
{
    const AttackRange* range = attackRange.Get();
    engine::RigidBody* body = rigidbody.Get();
    const engine::SceneObject* followed = _target.Get();
    // A target destroyed while followed leaves _hasTarget true, so the reference itself is tested
    // too.
    if (!_hasTarget || !followed || !range || !body || range->CanAttack.Value() || !range->CanMove.Value())
    {
        SetAnimatorSpeed(0.0f);
        return;
    }
    engine::Transform& bodyTransform = body->Object().GetTransform();
    const glm::vec3 position = bodyTransform.Position();
    glm::vec3 direction = followed->GetTransform().Position() - position;
    direction.y = 0.0f;
    const float length = glm::length(direction);
    // Standing exactly on the target gives a zero direction instead of a division by zero; the
    // enemy then keeps its facing and position.
    direction = length > kMinDirectionLength ? direction / length : glm::vec3(0.0f);
    if (direction != glm::vec3(0.0f))
    {
        bodyTransform.LookAlong(direction);
    }
    // Works out to speed * 0.02 units per second whatever the step length: a speed of 300 walks 6
    // units per second.
    const float step = speed * static_cast<float>(GetWorld().Time().FixedStep()) * kStepScale;
    body->MoveTo(position + direction * step);
    SetAnimatorSpeed(glm::dot(direction, direction) + kSpeedBias);
}

bool FollowingRange::IsHeroBody(const engine::Collider& other) const
{
    const engine::SceneObject& object = other.Object();
    const engine::Transform* parent = object.GetTransform().Parent();
    return parent && parent->Object().GetComponent<PlayerController>() &&
           object.GetComponent<::game::Target>() != nullptr;
}

bool FollowingRange::OwnerDead() const
{
    const MortalCharacter* owner = mortalCharacter.Get();
    // With no character assigned, the owner counts as alive.
    return owner && owner->IsDead.Value();
}

void FollowingRange::SetAnimatorSpeed(float value)
{
    if (engine::Animator* anim = animator.Get())
    {
        anim->SetFloat("Speed_f", value);
    }
}

} // namespace game
