// The object store. The World owns every live object (in creation order);
// scenes hold the tops of the trees. Objects arrive staged (built off-world by
// a scene load, a copy or a test) and AdoptStaged links them in: active flags
// settle first, components join the frame's hook lists, then created and
// enabled run for the whole batch. Destroy makes a subtree read as gone at
// once (anchors flip, destroy tokens cancel, disabled and destroyed hooks run,
// what it owns is dropped); the memory goes in ReclaimDestroyed at the end of
// the frame, so a pointer taken during the frame stays valid until then.
// Lookups walk the scene trees and skip what is destroyed; every change
// they could see bumps the tree version, which ends their memos.
#include "engine/scene/World.h"

#include "engine/core/HookGuard.h"

#include <algorithm>
#include <cassert>

namespace engine
{

// Moves each object from staged to live to destroyed. While staged it belongs to the caller's
// batch, once live it belongs to objects_, and once destroyed it is only flagged, with its memory
// kept. Scene roots, child links and the hook lists hold raw pointers beside that one owning list,
// so ReclaimDestroyed must clear them of dead entries before it frees anything. Creation and
// copying both end in AdoptStaged, and activation changes reach components through NotifyEnabled
// and NotifyDisabled. Those two share enabledNotified_, which keeps the enabled and disabled hooks
// paired.
std::unique_ptr<SceneObject> World::NewObject(std::string name)
{
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    object->serial_ = nextSerial_++;
    return object;
}

// Runs a batch of one through AdoptStaged, so the created and enabled hooks of any components have
// run by the time it returns. The reference stays valid after the batch is emptied, because only
// the owning pointer moves, not the object.
SceneObject& World::CreateObject(std::string name, Transform* parent)
{
    std::vector<std::unique_ptr<SceneObject>> staged;
    staged.push_back(NewObject(std::move(name)));
    SceneObject& object = *staged.front();
    if (parent)
    {
        object.layer_ = parent->Object().layer_; // as a child written in a file without a layer
    }
    AdoptStaged(staged, parent, nullptr);
    return object;
}

// The batch must be in pre-order, parents before their children, with links inside it already
// made. Only objects without a parent are attached to the given parent or the scene's top level.
// On return the batch is empty and the World owns its objects.
void World::AdoptStaged(std::vector<std::unique_ptr<SceneObject>>& staged, Transform* parent, Scene* scene)
{
    if (staged.empty())
    {
        return;
    }
    // A parent destroyed earlier in the frame is dropped, so the batch lands at the top level
    // instead of under an object about to be freed.
    if (parent && parent->Object().IsDestroyed())
    {
        parent = nullptr;
    }
    if (!scene)
    {
        scene = parent ? parent->Object().GetScene() : activeScene_;
    }
    if (!scene)
    {
        scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
        activeScene_ = scenes_.back().get();
        scene = activeScene_;
    }
    // Hooks run after the batch has been emptied and may themselves grow objects_, so the later
    // passes walk this separate list of plain pointers.
    std::vector<SceneObject*> made;
    made.reserve(staged.size());
    for (auto& object : staged)
    {
        SceneObject& o = *object;
        made.push_back(&o);
        if (!o.GetTransform().Parent())
        {
            if (parent)
            {
                o.transform_.parent_ = parent;
                parent->children_.push_back(&o.transform_);
                o.transform_.Moved();
            }
            else
            {
                scene->roots_.push_back(&o);
            }
        }
        o.scene_ = scene;
    }
    // Active flags settle before any hook runs, so hooks see the final state.
    for (SceneObject* o : made)
    {
        // One pass is enough because of the pre-order: a parent's flag is final before its child
        // reads it. With an inactive root, a child whose own flag is true gets true && false, and
        // its own children then read that false.
        const Transform* p = o->transform_.Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->Object().activeInHierarchy_);
    }
    for (auto& object : staged)
    {
        // Set before the hooks run, because Destroy ignores an object that is not live, and an
        // OnCreated hook may destroy one of the batch.
        object->live_ = true;
        objects_.push_back(std::move(object));
    }
    staged.clear();
    // The links are complete and no hook has run yet, so a lookup made inside OnCreated walks the
    // trees again and finds the new objects.
    TreeChanged();
    for (SceneObject* o : made)
    {
        for (auto& c : o->components_)
        {
            RegisterComponent(*c);
        }
    }
    NotifyCreatedAndEnabled(made);
}

// The registered_ flag keeps a component from entering a list twice, which would call its hook
// twice in a pass. Every component joins pendingStart_ whatever its hook mask, since OnStart is
// not selected by the mask here.
void World::RegisterComponent(Component& c)
{
    if (c.registered_)
    {
        return;
    }
    c.registered_ = true;
    if (c.hooks_ & HookUpdate)
    {
        updaters_.push_back(&c);
    }
    if (c.hooks_ & HookLateUpdate)
    {
        lateUpdaters_.push_back(&c);
    }
    if (c.hooks_ & HookPhysicsStep)
    {
        physicsSteppers_.push_back(&c);
    }
    pendingStart_.push_back(&c);
}

void World::NotifyCreatedAndEnabled(const std::vector<SceneObject*>& objects)
{
    // Every created hook of the batch runs before any enabled hook: a component
    // may look up its neighbours in OnCreated and find them fully configured.
    // Component lists are walked by index; a hook may add components.
    HookGuard guard(&Component::DescribeForLog);
    for (SceneObject* o : objects)
    {
        for (size_t i = 0; i < o->components_.size(); ++i)
        {
            // The pointer stays good if the hook adds components and the vector reallocates, since
            // the vector holds owning pointers and not the components themselves.
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && !c->created_)
            {
                // Set before the call, so code reached from within the hook cannot run OnCreated
                // on this component again.
                c->created_ = true;
                guard.Run("OnCreated", c, [c] { c->OnCreated(); });
            }
        }
    }
    for (SceneObject* o : objects)
    {
        for (size_t i = 0; i < o->components_.size(); ++i)
        {
            NotifyEnabled(*o->components_[i]);
        }
    }
}

void World::NotifyCreatedAndEnabledOne(Component& c)
{
    if (!c.destroyed_ && !c.created_)
    {
        c.created_ = true;
        HookGuard::RunOnce(&Component::DescribeForLog, "OnCreated", &c, [&c] { c.OnCreated(); });
    }
    NotifyEnabled(c);
}

// Can be called repeatedly: it acts only on the change from not notified to notified. The created_
// test matters while a batch is in its created pass: if one hook activates an object whose
// components have not had OnCreated yet, they are skipped here and picked up by the enabled pass.
void World::NotifyEnabled(Component& c)
{
    if (c.created_ && !c.enabledNotified_ && c.IsActiveAndEnabled())
    {
        c.enabledNotified_ = true;
        // Being in pendingStart_ is not enough to be started, as StartsDue looks only at this
        // flag. A component enabled again after its start does not raise it.
        if (!c.started_)
        {
            startsDue_ = true;
        }
        HookGuard::RunOnce(&Component::DescribeForLog, "OnEnabled", &c, [&c] { c.OnEnabled(); });
    }
}

// Tests only whether the enabled hook was announced, not destroyed_, because both destroy paths
// set destroyed_ before calling this and still need OnDisabled to run.
void World::NotifyDisabled(Component& c)
{
    if (c.enabledNotified_)
    {
        c.enabledNotified_ = false;
        HookGuard::RunOnce(&Component::DescribeForLog, "OnDisabled", &c, [&c] { c.OnDisabled(); });
    }
}

// Expects activeInHierarchy_ to hold the new value already, and handles this one object without
// descending to its children. The flag is read again for each component, so a hook that switches
// the object back affects the components after it.
void World::ActiveChanged(SceneObject& object)
{
    TreeChanged();
    for (size_t i = 0; i < object.components_.size(); ++i)
    {
        Component& c = *object.components_[i];
        if (object.activeInHierarchy_)
        {
            NotifyEnabled(c);
        }
        else
        {
            NotifyDisabled(c);
        }
    }
}

void World::Destroy(SceneObject& object)
{
    if (object.destroyed_)
    {
        return;
    }
    assert(object.live_ && "templates and objects of a load in progress are not destroyed by game code");
    // Where assert is compiled out, this turns the call into a no-op.
    if (!object.live_)
    {
        return;
    }
    DestroySubtree(object);
}

// Works in whole passes over the subtree: collect, unlink, flag, cancel, disable, then destroy, so
// each hook meets the same state whichever object it belongs to. The World's destructor calls it
// directly, past the checks in Destroy.
void World::DestroySubtree(SceneObject& root)
{
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty())
    {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The top-level lists keep destroyed roots until the end of the frame, and the destructor
        // passes those too. For such a root the subtree stays empty and no hook runs again.
        if (o->destroyed_)
        {
            continue;
        }
        subtree.push_back(o);
        const auto& children = o->transform_.Children();
        // Pushed in reverse so they pop in sibling order: for children A and B, B goes on first
        // and A is taken next, which gives pre-order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            stack.push_back(&(*it)->Object());
        }
    }
    // ReclaimDestroyed compacts root lists but not child lists, so a surviving parent must lose
    // this entry now or it would point at freed memory. Links inside the subtree stay as they are.
    if (root.transform_.parent_)
    {
        root.transform_.DetachFromParentList();
        root.transform_.parent_ = nullptr;
        root.transform_.Moved();
    }
    else if (root.scene_)
    {
        // Top-level lists can be long (a whole scene unloading): leave the entry,
        // which every walk skips, and compact once at end of frame.
        scenesWithDeadRoots_.push_back(root.scene_);
    }

    // Everything reads as gone before any hook runs.
    for (SceneObject* o : subtree)
    {
        o->destroyed_ = true;
        o->anchor_->alive = false;
        for (auto& c : o->components_)
        {
            if (!c->destroyed_)
            {
                c->destroyed_ = true;
                c->anchor_->alive = false;
            }
        }
    }
    anyDestroyed_ = true;
    TreeChanged();
    for (SceneObject* o : subtree)
    {
        for (auto& c : o->components_)
        {
            if (c->destroySource_)
            {
                c->destroySource_->Cancel();
            }
        }
        if (o->destroySource_)
        {
            o->destroySource_->Cancel();
        }
    }
    for (SceneObject* o : subtree)
    {
        for (size_t i = 0; i < o->components_.size(); ++i)
        {
            NotifyDisabled(*o->components_[i]);
        }
        o->activeInHierarchy_ = false;
    }
    HookGuard guard(&Component::DescribeForLog);
    for (SceneObject* o : subtree)
    {
        for (size_t i = 0; i < o->components_.size(); ++i)
        {
            Component& c = *o->components_[i];
            if (c.created_)
            {
                guard.Run("OnDestroyed", &c, [&c] { c.OnDestroyed(); });
            }
            // Dropped after the hook, so OnDestroyed can still use what the component owns.
            c.owned_.clear();
        }
        o->owned_.clear();
    }
}

void World::Destroy(Component& c)
{
    if (c.destroyed_)
    {
        return;
    }
    c.destroyed_ = true;
    c.anchor_->alive = false;
    anyDestroyed_ = true;
    TreeChanged();
    // The component stays in its object's list until ReclaimDestroyed, so code walking that list
    // by index keeps its place. The object is noted here so that only affected lists are
    // compacted.
    objectsWithDeadComponents_.push_back(c.object_);
    if (c.destroySource_)
    {
        c.destroySource_->Cancel();
    }
    NotifyDisabled(c);
    if (c.created_)
    {
        HookGuard::RunOnce(&Component::DescribeForLog, "OnDestroyed", &c, [&c] { c.OnDestroyed(); });
    }
    c.owned_.clear();
}

// Acts on the whole tree: given a nested object, it climbs to the top one and moves that. The kept
// scene is an ordinary entry in scenes_, so lookups still reach what it holds.
void World::KeepAcrossSceneLoads(SceneObject& object)
{
    SceneObject* top = &object;
    while (top->transform_.Parent())
    {
        top = &top->transform_.Parent()->Object();
    }
    if (!keptScene_)
    {
        scenes_.push_back(std::make_unique<Scene>("KeptAcrossLoads", -1));
        keptScene_ = scenes_.back().get();
    }
    if (top->scene_ == keptScene_)
    {
        return;
    }
    TreeChanged();
    top->transform_.DetachFromParentList();
    keptScene_->roots_.push_back(top);
    top->SetSceneRecursive(keptScene_);
}

// Must not run while a hook list or component list is being walked, since it shrinks them and
// frees their entries. The order is raw pointers first, then components, roots, objects, and
// retired scenes last.
void World::ReclaimDestroyed()
{
    if (!anyDestroyed_)
    {
        retiredScenes_.clear();
        return;
    }
    anyDestroyed_ = false;
    auto dead = [](Component* c) { return c->destroyed_; };
    for (auto* list : {&pendingStart_, &updaters_, &lateUpdaters_, &physicsSteppers_})
    {
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    // An object that lost two components appears here twice, and the second visit finds nothing to
    // remove. This comes before objects_ is compacted because a listed object may itself be
    // destroyed.
    for (SceneObject* o : objectsWithDeadComponents_)
    {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
    }
    objectsWithDeadComponents_.clear();
    // Each destroyed root added its scene once, so unloading 500 roots leaves 500 equal entries.
    // Sorting brings them together and unique cuts them to one, so the root list is compacted
    // once.
    std::sort(scenesWithDeadRoots_.begin(), scenesWithDeadRoots_.end());
    scenesWithDeadRoots_.erase(std::unique(scenesWithDeadRoots_.begin(), scenesWithDeadRoots_.end()),
                               scenesWithDeadRoots_.end());
    for (Scene* scene : scenesWithDeadRoots_)
    {
        auto& roots = scene->roots_;
        roots.erase(std::remove_if(roots.begin(), roots.end(), [](SceneObject* o) { return o->destroyed_; }),
                    roots.end());
    }
    scenesWithDeadRoots_.clear();
    // remove_if keeps the survivors in order, which StateChecksum and FindActiveWithTag depend on.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                   objects_.end());
    retiredScenes_.clear();
}

// The counter is shared by all Worlds, while each World has its own lookups_. The third type ever
// looked up gets slot 2, so its memos sit at indexes 4 and 5.
size_t World::NextLookupSlot()
{
    static size_t next = 0;
    return next++;
}

// Visits inactive objects too. A visitor returning false ends the entire walk, not just its
// branch.
void World::VisitLive(const std::function<bool(SceneObject&)>& visit) const
{
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // True here means carry on: the destroyed object and what lies below it are skipped, and
        // its siblings are still visited.
        if (o.destroyed_)
        {
            return true;
        }
        if (!visit(o))
        {
            return false;
        }
        for (Transform* child : o.transform_.Children())
        {
            if (!walk(child->Object()))
            {
                return false;
            }
        }
        return true;
    };
    for (const auto& scene : scenes_)
    {
        for (SceneObject* root : scene->roots_)
        {
            if (!walk(*root))
            {
                return;
            }
        }
    }
}

std::vector<SceneObject*> World::FindActiveWithTag(std::string_view tag) const
{
    std::vector<SceneObject*> found;
    for (const auto& o : objects_)
    {
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag)
        {
            found.push_back(o.get());
        }
    }
    return found;
}

SceneObject* World::FindByPath(std::string_view path) const
{
    // For "Canvas/Panel/Button" the slash is at 6, so the root must be named "Canvas" and
    // "Panel/Button" is left for FindChild. Without a slash, the whole path is the root's name.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& scene : scenes_)
    {
        for (SceneObject* root : scene->roots_)
        {
            if (!root->destroyed_ && root->name_ == first)
            {
                if (slash == std::string_view::npos)
                {
                    return root;
                }
                // When roots share a name, one that lacks the rest of the path does not end the
                // search; the next is tried.
                if (SceneObject* found = root->FindChild(path.substr(slash + 1)))
                {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

// Counts rather than taking the list's size, because destroyed objects stay in it until they are
// reclaimed. Inactive objects count, staged ones do not.
size_t World::LiveObjectCount() const
{
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; }));
}

} // namespace engine
