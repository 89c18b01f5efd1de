/*
 * Implements a scene object's active state, component attachment and lookup by path. An object's
 * effective active flag combines its own flag with its parent's and is pushed down the tree on
 * each change. Only live objects report to the World; staged ones just keep their state current.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/World.h"

#include <cassert>

namespace engine
{

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this)
{
}

SceneObject::~SceneObject()
{
    // Runs before the members are torn down, so handles already read as empty while the components
    // are being destroyed.
    anchor_->alive = false;
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf_ == active || destroyed_)
    {
        return;
    }
    activeSelf_ = active;
    const Transform* parent = transform_.Parent();
    // A top-level object counts as having an active parent.
    RefreshActiveInHierarchy(parent ? parent->Object().ActiveInHierarchy() : true);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive)
{
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_)
    {
        activeInHierarchy_ = now;
        if (live_ && !destroyed_)
        {
            world_.ActiveChanged(*this);
        }
    }
    // Walk a copy: an OnEnabled/OnDisabled hook may reparent children.
    auto children = transform_.Children();
    for (Transform* child : children)
    {
        // Passes the member rather than `now`, so a change made to this object during
        // ActiveChanged reaches the children.
        child->Object().RefreshActiveInHierarchy(activeInHierarchy_);
    }
}

void SceneObject::SetSceneRecursive(Scene* scene)
{
    scene_ = scene;
    for (Transform* child : transform_.Children())
    {
        child->Object().SetSceneRecursive(scene);
    }
}

std::string SceneObject::Path() const
{
    std::string path = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent())
    {
        path = t->Object().Name() + "/" + path;
    }
    return path;
}

CancellationToken SceneObject::DestroyToken()
{
    if (!destroySource_)
    {
        destroySource_ = std::make_unique<CancellationSource>();
        // The source is made on first request, so a token asked for after destruction must start
        // out cancelled.
        if (destroyed_)
        {
            destroySource_->Cancel();
        }
    }
    return destroySource_->Token();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    assert(!destroyed_ && "adding a component to a destroyed object");
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // The component is owned and knows its object before the World hears of it, so hooks run on a
    // fully attached component.
    if (live_)
    {
        world_.TreeChanged();
        world_.RegisterComponent(ref);
        world_.NotifyCreatedAndEnabledOne(ref);
    }
}

// An empty path gives this object. For "Panel/Button" the first pass finds Panel and leaves
// "Button" for the second. Each step settles on the first match without backtracking, so a Button
// under a second Panel is not found.
SceneObject* SceneObject::FindChild(std::string_view path) const
{
    const SceneObject* current = this;
    while (!path.empty() && current)
    {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (Transform* child : current->transform_.Children())
        {
            if (!child->Object().destroyed_ && child->Object().Name() == part)
            {
                next = &child->Object();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

} // namespace engine
