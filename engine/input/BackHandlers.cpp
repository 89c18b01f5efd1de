/*
 * Keeps the registered back handlers and passes one press through them. Dispatch works out its
 * order afresh from the UI's draw list, copies the handlers of active owners into a sorted list
 * and calls them until one returns true. Entries of destroyed owners are swept out at each
 * registration and each press, so they do not pile up.
 */
#include "engine/input/BackHandlers.h"

#include "engine/core/HookGuard.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

namespace engine
{

void BackHandlers::Add(Component& owner, Handler handler)
{
    DropEnded();
    entries_.push_back({Ref<Component>(owner), std::move(handler), nextOrder_++});
}

void BackHandlers::DropEnded()
{
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
}

size_t BackHandlers::Count() const
{
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.owner.IsAlive();
    }));
}

bool BackHandlers::Dispatch(World& world)
{
    DropEnded();
    if (entries_.empty())
    {
        return false;
    }
    std::unordered_map<const SceneObject*, int> drawn;
    {
        const std::vector<UiDrawItem> list = UiSystem::DrawList(world);
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (const SceneObject* o = list[i].object.Get())
            {
                // An object drawn several times keeps its last index, the topmost one.
                drawn[o] = static_cast<int>(i);
            }
        }
    }
    auto drawnAt = [&](const SceneObject& owner) {
        // Starts at the owner and climbs, so the nearest drawn ancestor decides; -1 places undrawn
        // owners below index 0.
        for (const SceneObject* o = &owner; o;
             o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->Object() : nullptr)
        {
            if (auto it = drawn.find(o); it != drawn.end())
            {
                return it->second;
            }
        }
        return -1;
    };

    struct Candidate
    {
        Ref<Component> owner;
        Handler handler;
        int drawnAt;
        uint64_t order;
    };
    std::vector<Candidate> candidates;
    for (const Entry& e : entries_)
    {
        const Component* owner = e.owner.Get();
        if (owner && owner->IsActiveAndEnabled())
        {
            candidates.push_back({e.owner, e.handler, drawnAt(owner->Object()), e.order});
        }
    }
    // Owners drawn at 3, 7 and -1 are asked in the order 7, 3, -1; the registration order only
    // breaks ties.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.drawnAt != b.drawnAt ? a.drawnAt > b.drawnAt : a.order > b.order;
    });
    // Copies: a handler may register, close or destroy others (and itself) while it runs.
    for (const Candidate& c : candidates)
    {
        // Checked again because a handler that ran earlier in this press may have destroyed or
        // disabled this owner.
        const Component* owner = c.owner.Get();
        if (!owner || !owner->IsActiveAndEnabled())
        {
            continue;
        }
        bool taken = false;
        HookGuard::RunOnce(&Component::DescribeForLog, "OnBack", owner, [&] { taken = c.handler(); });
        if (taken)
        {
            return true;
        }
    }
    return false;
}

} // namespace engine
