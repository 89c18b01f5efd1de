/*
 * Ties a component to its object, its world and the routines it starts. The accessors and both
 * routine starters go through object_, so they need an attached component, while
 * IsActiveAndEnabled and DescribeForLog cope without one. The starters share the world's scheduler
 * and differ only in the cancellation token they pass.
 */
#include "engine/scene/Component.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine
{

Transform& Component::GetTransform() const
{
    return object_->GetTransform();
}

World& Component::GetWorld() const
{
    return object_->GetWorld();
}

bool Component::IsActiveAndEnabled() const
{
    return !destroyed_ && enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled || destroyed_)
    {
        return;
    }
    enabled_ = enabled;
    // Before registration and creation only the flag changes. The flag is set first because
    // IsActiveAndEnabled reads it; enabling under an inactive object therefore still takes the
    // disabled branch.
    if (registered_ && created_)
    {
        if (IsActiveAndEnabled())
        {
            object_->GetWorld().NotifyEnabled(*this);
        }
        else
        {
            object_->GetWorld().NotifyDisabled(*this);
        }
    }
}

std::string Component::DescribeForLog(const void* component)
{
    const auto& c = *static_cast<const Component*>(component);
    const std::string where = c.object_ ? "\"" + c.object_->Path() + "\"" : std::string("an unattached component");
    return where + " (" + TypeNameForMessages(typeid(c)) + ")";
}

void Component::StartRoutine(Task<void> routine)
{
    GetWorld().Routines().Start(std::move(routine), DestroyToken());
}

void Component::StartInScene(Task<void> routine)
{
    // An object outside any scene has nothing to end with but the World.
    const Scene* scene = object_->GetScene();
    GetWorld().Routines().Start(std::move(routine), scene ? scene->UnloadToken() : CancellationToken{});
}

CancellationToken Component::DestroyToken()
{
    if (!destroySource_)
    {
        destroySource_ = std::make_unique<CancellationSource>();
        // A token first asked for after destruction must already be cancelled, as no later event
        // would fire it.
        if (destroyed_)
        {
            destroySource_->Cancel();
        }
    }
    return destroySource_->Token();
}

} // namespace engine
