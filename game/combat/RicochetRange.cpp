/*
 * Keeps the list of accepted targets in step with trigger events: each entry adds one reference
 * and each exit takes one away. A target with two colliders on its object is therefore listed
 * twice, and stays listed once after the first of them leaves. LiveTargets filters a copy, so the
 * list itself may hold the dead and the destroyed.
 */
#include "game/combat/RicochetRange.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game
{

void RicochetRange::OnTriggerEnter(engine::Collider& other)
{
    if (Target* target = Target::Accepted(other, TargetTypes))
    {
        // Destroyed targets are dropped only here, when a new one is added; dead ones stay.
        std::erase_if(targets, [](const engine::Ref<Target>& t) { return !t.IsAlive(); });
        targets.emplace_back(*target);
    }
}

void RicochetRange::OnTriggerExit(engine::Collider& other)
{
    Target* target = Target::Accepted(other, TargetTypes);
    if (!target)
    {
        return;
    }
    // Finds the first matching entry only, since erasing them all would lose a target whose other
    // collider is still inside.
    auto it = std::find_if(targets.begin(), targets.end(),
                           [target](const engine::Ref<Target>& t) { return t.Get() == target; });
    if (it != targets.end())
    {
        targets.erase(it);
    }
}

float RicochetRange::Radius() const
{
    const auto* sphere = Object().GetComponent<engine::SphereCollider>();
    return sphere ? sphere->radius : 0.0f;
}

void RicochetRange::SetRadius(float radius)
{
    if (auto* sphere = Object().GetComponent<engine::SphereCollider>())
    {
        sphere->radius = radius;
        return;
    }
    engine::Log::Write(Object().Path() +
                       ": RicochetRange needs a SphereCollider on its object to set its radius");
}

std::vector<engine::Ref<Target>> RicochetRange::LiveTargets() const
{
    std::vector<engine::Ref<Target>> live;
    for (const auto& target : targets)
    {
        if (Target::IsLive(target))
        {
            live.push_back(target);
        }
    }
    return live;
}

} // namespace game
