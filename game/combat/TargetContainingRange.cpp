/*
 * Keeps each accepted target inside the volume listed once, fed by enter and stay events alike
 * through Add. Exit removes the target whichever of its colliders left, and LiveTargets returns a
 * filtered copy.
 */
#include "game/combat/TargetContainingRange.h"

#include <algorithm>

namespace game
{

namespace
{
// A destroyed target can never be used again; dropping its entry keeps the list from growing.
void DropDestroyed(std::vector<engine::Ref<Target>>& targets)
{
    std::erase_if(targets, [](const engine::Ref<Target>& t) { return !t.IsAlive(); });
}
} // namespace

void TargetContainingRange::OnTriggerEnter(engine::Collider& other)
{
    Add(other);
}

void TargetContainingRange::OnTriggerStay(engine::Collider& other)
{
    // Needed for targets with several colliders: when one leaves, the exit drops the target, and
    // the next stay event of another still inside lists it again, now at the end.
    Add(other);
}

void TargetContainingRange::Add(engine::Collider& other)
{
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    // Stay events repeat for a target already listed, so this check is what prevents duplicates.
    if (std::none_of(Targets.begin(), Targets.end(),
                     [target](const engine::Ref<Target>& t) { return t.Get() == target; }))
    {
        DropDestroyed(Targets);
        Targets.emplace_back(*target);
    }
}

void TargetContainingRange::OnTriggerExit(engine::Collider& other)
{
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    std::erase_if(Targets, [target](const engine::Ref<Target>& t) { return t.Get() == target; });
    // Cleans up here as well, so destroyed entries go even when no new target comes in.
    DropDestroyed(Targets);
}

std::vector<engine::Ref<Target>> TargetContainingRange::LiveTargets() const
{
    std::vector<engine::Ref<Target>> live;
    for (const auto& target : Targets)
    {
        if (Target::IsLive(target))
        {
            live.push_back(target);
        }
    }
    return live;
}

} // namespace game
