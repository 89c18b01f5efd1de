/*
 * Turns the sphere's trigger events into a count of accepted targets and two published flags, and
 * passes attack starts and stops to the owner's controller. An entry is listed, counted and
 * watched for death, then raises CanAttack. An exit or a Release lowers the count; at 0 CanAttack
 * drops and EnableMoving gives movement back after a wait. Death watches mark the entries whose
 * exit will not come, so that Release can drop them later.
 */
#include "game/combat/AttackRange.h"

#include "game/combat/ICharacterController.h"
#include "game/combat/Target.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr double kSettleSeconds = 0.5;
}

void AttackRange::OnStart()
{
    engine::SphereCollider* sphere = Object().GetComponent<engine::SphereCollider>();
    if (!sphere)
    {
        engine::Log::Write(Object().Path() + ": AttackRange needs a SphereCollider on its object");
    }
    // Set before the subscription below, which delivers the current value at once: the ring starts
    // equal to the collider. Without a collider the value is 0 and the callback leaves the ring
    // alone.
    Radius.Set(sphere ? sphere->radius : 0.0f);
    Own(Radius.Subscribe(
        [this](float radius)
        {
            auto* own = Object().GetComponent<engine::SphereCollider>();
            if (!own)
            {
                return;
            }
            own->radius = radius;
            if (CircleRender* ring = circleRender.Get())
            {
                ring->radius = own->radius;
            }
        }));
    if (MortalCharacter* owner = mortalCharacter.Get())
    {
        // An owner already dead closes the range here, since subscribing reports the current
        // value.
        Own(owner->IsDead.Subscribe(
            [this](bool dead)
            {
                if (dead)
                {
                    Close();
                }
            }));
    }
}

void AttackRange::Close()
{
    targets = 0;
    entries_.clear();
    CanAttack.Set(false);
    if (ICharacterController* controller = Controller())
    {
        controller->StopAttack();
    }
}

void AttackRange::Halt()
{
    if (halted_)
    {
        return;
    }
    // Raised before Close, so whatever reacts to CanAttack or StopAttack already finds the range
    // closed.
    halted_ = true;
    Close();
}

void AttackRange::OnTriggerEnter(engine::Collider& other)
{
    if (Closed())
    {
        return;
    }
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    // A collider cannot enter twice without having stopped in between, and a live target coming in
    // takes the place of the dead ones nobody will hear leave. Not settled: this entry keeps the range
    // attacking.
    const bool live = !target->IsDead();
    Release([&other, live](const Entry& e)
            { return e.collider.Get() == &other || (live && (!Target::IsLive(e.target))); });
    // With one dead target listed and a live one entering, Release takes the count from 1 to 0 and
    // this brings it back to 1, with no settle in between.
    ++targets;
    // Listed before Watch, whose subscription reports at once and searches the entries. A target
    // dead on entry is marked here, because an existing watch on its character will not report
    // that death again.
    entries_.push_back({engine::Ref<Target>(*target), engine::Ref<engine::Collider>(other), !live});
    Watch(*target);
    if (ICharacterController* controller = Controller())
    {
        controller->StartAttack(*target);
    }
    CanAttack.Set(true);
    CanMove.Set(false);
}

void AttackRange::OnTriggerExit(engine::Collider& other)
{
    if (Closed())
    {
        return;
    }
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    if (ICharacterController* controller = Controller())
    {
        controller->StopAttack(*target);
    }
    if (auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&other](const Entry& e) { return e.collider.Get() == &other; });
        it != entries_.end())
    {
        entries_.erase(it);
    }
    --targets;
    if (targets <= 0)
    {
        CanAttack.Set(false);
        StartRoutine(EnableMoving());
    }
}

// Takes the matching entries off the list and as many off the count. Dropping two of two gives 0
// and true; no match gives false even at a count of 0, so the caller starts no settle.
template <class Pred> bool AttackRange::Release(Pred release)
{
    const auto released = std::erase_if(entries_, release);
    if (released == 0)
    {
        return false;
    }
    targets -= static_cast<int32_t>(released);
    return targets <= 0;
}

// The CanAttack test keeps a range that is already settling or closed from starting another wait.
void AttackRange::SettleIfEmpty()
{
    if (targets <= 0 && CanAttack.Value())
    {
        CanAttack.Set(false);
        StartRoutine(EnableMoving());
    }
}

void AttackRange::ReleaseDeadTargets()
{
    if (Closed())
    {
        return;
    }
    if (Release([](const Entry& e) { return !Target::IsLive(e.target); }))
    {
        SettleIfEmpty();
    }
}

void AttackRange::Watch(Target& target)
{
    MortalCharacter* mortal = target.mortalCharacter.Get();
    if (!mortal)
    {
        return;
    }
    std::erase_if(watches_, [](const auto& w) { return !w.first.IsAlive(); });
    // One watch serves a character however many colliders it brings; it outlasts the target's exit
    // and then finds no entry to change.
    if (std::any_of(watches_.begin(), watches_.end(),
                    [mortal](const auto& w) { return w.first.Get() == mortal; }))
    {
        return;
    }
    engine::Ref<MortalCharacter> watched(*mortal);
    watches_.emplace_back(watched, mortal->IsDead.Subscribe(
                                       [this, watched](bool dead)
                                       {
                                           if (MortalCharacter* m = watched.Get())
                                           {
                                               OnWatchedDeath(*m, dead);
                                           }
                                       }));
}

void AttackRange::OnWatchedDeath(MortalCharacter& mortal, bool dead)
{
    auto ofThis = [&mortal](const Entry& e)
    {
        const Target* t = e.target.Get();
        return t && t->mortalCharacter.Get() == &mortal;
    };
    if (dead)
    {
        // Still counted (a dead target stays listed); remembered as one whose exit will never come.
        for (Entry& e : entries_)
        {
            // An earlier mark is kept when another character dies. A character with two colliders
            // gets both entries marked, so its revival takes 2 off the count at once.
            e.diedInside = e.diedInside || ofThis(e);
        }
        return;
    }
    if (Closed())
    {
        return;
    }
    // Alive again: death switched its body off, so if it is still here it enters afresh.
    if (Release([&ofThis](const Entry& e) { return e.diedInside && ofThis(e); }))
    {
        SettleIfEmpty();
    }
}

void AttackRange::ApplyDamage()
{
    if (Closed())
    {
        return;
    }
    if (ICharacterController* controller = Controller())
    {
        controller->ApplyDamage();
    }
}

engine::Task<void> AttackRange::EnableMoving()
{
    // Ends with this range (and so with its scene): a settle must never write to a destroyed range.
    auto wait = engine::Delay(GetWorld().Routines(), kSettleSeconds, DestroyToken());
    co_await wait;
    // A target that came in meanwhile keeps the character still.
    if (!CanAttack.Value())
    {
        CanMove.Set(true);
    }
}

// Looked up anew on each call. Callers check for null, so the count and flags work without a
// controller; the absence is logged once per range.
ICharacterController* AttackRange::Controller()
{
    engine::SceneObject* owner = characterController.Get();
    ICharacterController* controller = owner ? owner->GetComponent<ICharacterController>() : nullptr;
    if (!controller && !reportedMissingController_)
    {
        reportedMissingController_ = true;
        engine::Log::Write(Object().Path() +
                           ": AttackRange finds no character controller on its characterController");
    }
    return controller;
}

// Without a mortalCharacter the owner counts as living, so only Halt closes the range.
bool AttackRange::OwnerDead() const
{
    const MortalCharacter* owner = mortalCharacter.Get();
    return owner && owner->IsDead.Value();
}

} // namespace game
