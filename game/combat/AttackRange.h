#pragma once
// The sphere in which a character attacks. It tells the owner's controller when an accepted target
// comes in or goes out, and publishes whether the character may attack (a target is inside) and may
// move (not while attacking, nor for half a second after the last target left: the settle).
//
// States, as its values show them:
//   idle        CanAttack false, CanMove true    at creation; 0.5 s after the last exit
//   attacking   CanAttack true,  CanMove false   an accepted target entered
//   settling    CanAttack false, CanMove false   the exit that leaves no target; lasts 0.5 s
//   owner dead  CanAttack false, CanMove as was  every later entry and exit is ignored
//   halted      CanAttack false, CanMove as was  likewise, for a living owner once the match is over
// The count is entries minus exits: a target with two colliders counts twice, and a target that dies
// inside sends no exit, so it keeps counting (the enemy that killed the hero stays put over it).
// Such an entry can never see its exit, so the range lets it go itself once it no longer matters:
// when the target is alive again (its collider, back on, enters afresh), when a live target enters,
// when the owner's chase takes a live target (ReleaseDeadTargets), and when the same collider enters
// again (it must have stopped in between). Without that, an enemy whose hero died in reach would
// stand frozen for good, in reach of nobody, while a new hero walks past.
#include "game/combat/CircleRender.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/TargetType.h"

#include "engine/core/ObservableValue.h"
#include "engine/core/Subscription.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine
{
class SphereCollider;
}

namespace game
{

class ICharacterController;
class Target;

class AttackRange final : public engine::Component
{
  public:
    engine::Ref<engine::SceneObject> characterController; // carries the owner's ICharacterController
    std::vector<TargetType> TargetTypes;
    engine::Ref<MortalCharacter> mortalCharacter; // the owner; may be empty
    engine::Ref<CircleRender> circleRender;       // may be empty

    engine::ObservableValue<bool> CanAttack{false};
    engine::ObservableValue<bool> CanMove{true};
    // The sphere's radius; abilities enlarge it, and the sphere and the ring follow.
    engine::ObservableValue<float> Radius{0.0f};

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // For animation events set in the editor: the owner's melee blow lands now.
    void ApplyDamage();

    // Accepted targets inside (entries minus exits, less those let go).
    int32_t TargetCount() const { return targets; }

    // The fight is over for this character: the attack ends, and no target in or out counts again.
    void Halt();

    // Lets go of entries of dead or removed targets, which can no longer leave; when none is left
    // the range settles as after the last exit.
    void ReleaseDeadTargets();

  private:
    struct Entry
    {
        engine::Ref<Target> target;
        engine::Ref<engine::Collider> collider;
        bool diedInside = false;
    };

    engine::Task<void> EnableMoving();
    ICharacterController* Controller();
    bool OwnerDead() const;
    // Dead or halted: entries and exits no longer count.
    bool Closed() const { return halted_ || OwnerDead(); }
    void Close();
    void Watch(Target& target);
    void OnWatchedDeath(MortalCharacter& mortal, bool dead);
    // Drops the entries `release` picks; true when the count fell to 0 this way.
    template <class Pred> bool Release(Pred release);
    void SettleIfEmpty();

    int32_t targets = 0;
    std::vector<Entry> entries_;
    std::vector<std::pair<engine::Ref<MortalCharacter>, engine::Subscription>> watches_;
    bool reportedMissingController_ = false;
    bool halted_ = false;
};

} // namespace game
