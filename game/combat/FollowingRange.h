#pragma once
// The larger volume in which an enemy notices the hero and walks towards it, until its attack range
// takes over. The enemy walks only with a target, outside attacking and settling; the death of the
// enemy, or of anything it was told to follow, ends the chase, and so does the end of the match
// (Halt), for good.
//
// Only the hero's body counts: a collider whose object carries a Target and whose parent carries the
// PlayerController. The hero's pick-up and attack triggers are children of the same root, and they
// must neither start nor end a chase.
#include "game/combat/AttackRange.h"
#include "game/combat/MortalCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace game
{

class FollowingRange final : public engine::Component
{
  public:
    engine::Ref<engine::RigidBody> rigidbody; // the enemy's body that is moved
    float speed = 0.0f;                       // walking speed factor
    engine::Ref<engine::Animator> animator;   // receives "Speed_f"
    engine::Ref<AttackRange> attackRange;
    engine::Ref<MortalCharacter> mortalCharacter; // the enemy itself; may be empty

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnPhysicsStep() override;

    // What the enemy walks to: the object of the hero's Target.
    engine::Ref<engine::SceneObject> Target() const { return _target; }
    void SetTarget(engine::Ref<engine::SceneObject> value);

    // The chase is over for good: the enemy stands, and the hero coming in no longer starts one.
    void Halt();

  private:
    bool IsHeroBody(const engine::Collider& other) const;
    bool OwnerDead() const;
    bool Closed() const { return halted_ || OwnerDead(); }
    void SetAnimatorSpeed(float value);

    engine::Ref<engine::SceneObject> _target;
    bool _hasTarget = false;
    bool halted_ = false;
    // Every character followed so far: the death of any of them ends the current chase. Each is
    // watched once, however often the enemy is told to follow it again.
    std::vector<engine::Ref<MortalCharacter>> watched_;
};

} // namespace game
