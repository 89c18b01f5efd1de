#include "engine/scene/World.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/TextResources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unistd.h>

namespace engine
{
namespace
{
std::string DescribeSystem(const void* system)
{
    return "system " + TypeNameForMessages(typeid(*static_cast<const WorldSystem*>(system)));
}

// Calls one frame hook on the components of `list` that have started and are
// active and enabled, over the length the list has now.
template <void (Component::*Hook)()> void RunStarted(std::vector<Component*>& list, std::string_view name)
{
    const size_t count = list.size();
    HookGuard guard(&Component::DescribeForLog, name);
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = list[i];
        if (c->IsDestroyed() || !c->HasStarted() || !c->IsActiveAndEnabled())
        {
            continue;
        }
        guard.Run(c, [c] { (c->*Hook)(); });
    }
}
} // namespace

World::World(WorldSettings settings) : settings_(std::move(settings))
{
    assetDir_ = settings_.assetDir.empty() ? std::filesystem::path(DefaultAssetDir()) : settings_.assetDir;
    time_.fixedStep_ = settings_.fixedStep;
    random_ = std::make_unique<Random>(settings_.seed);
    preferences_ = settings_.preferences;
    resources_ = std::make_unique<TextResources>(assetDir_);
    assets_ = std::make_unique<AssetStore>(*this);
    routines_ = std::make_unique<RoutineScheduler>([this] { return time_.Now(); });
}

World::~World()
{
    // Objects first, so their destroyed hooks still find every service; then the
    // suspended routine frames, while the objects they point into still have memory;
    // then that memory.
    for (auto& scene : scenes_)
    {
        auto roots = scene->roots_;
        for (SceneObject* root : roots)
        {
            DestroySubtree(*root);
        }
    }
    routines_.reset();
    ReclaimDestroyed();
    systems_.clear();
    assets_.reset();
    if (preferences_)
    {
        preferences_->Flush();
    }
    if (!throwawayPrefsDir_.empty())
    {
        preferences_.reset();
        std::error_code ec;
        std::filesystem::remove_all(throwawayPrefsDir_, ec);
    }
}

Preferences& World::Prefs()
{
    if (!preferences_)
    {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec) /
                   fmt::format("starbadge-prefs-{}-{}", static_cast<long>(::getpid()), static_cast<const void*>(this));
        Log::Write("No preferences store was given; using a temporary one in " + dir.string());
        preferences_ = std::make_shared<Preferences>(dir);
        throwawayPrefsDir_ = dir;
    }
    return *preferences_;
}

// ---------------------------------------------------------------- objects

std::unique_ptr<SceneObject> World::NewObject(std::string name)
{
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    object->serial_ = nextSerial_++;
    return object;
}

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

void World::AdoptStaged(std::vector<std::unique_ptr<SceneObject>>& staged, Transform* parent, Scene* scene)
{
    if (staged.empty())
    {
        return;
    }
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
        const Transform* p = o->transform_.Parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->Object().activeInHierarchy_);
    }
    for (auto& object : staged)
    {
        object->live_ = true;
        objects_.push_back(std::move(object));
    }
    staged.clear();
    for (SceneObject* o : made)
    {
        for (auto& c : o->components_)
        {
            RegisterComponent(*c);
        }
    }
    NotifyCreatedAndEnabled(made);
}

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
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && !c->created_)
            {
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

void World::NotifyEnabled(Component& c)
{
    if (c.created_ && !c.enabledNotified_ && c.IsActiveAndEnabled())
    {
        c.enabledNotified_ = true;
        if (!c.started_)
        {
            startsDue_ = true;
        }
        HookGuard::RunOnce(&Component::DescribeForLog, "OnEnabled", &c, [&c] { c.OnEnabled(); });
    }
}

void World::NotifyDisabled(Component& c)
{
    if (c.enabledNotified_)
    {
        c.enabledNotified_ = false;
        HookGuard::RunOnce(&Component::DescribeForLog, "OnDisabled", &c, [&c] { c.OnDisabled(); });
    }
}

void World::ActiveChanged(SceneObject& object)
{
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
    if (!object.live_)
    {
        return;
    }
    DestroySubtree(object);
}

void World::DestroySubtree(SceneObject& root)
{
    std::vector<SceneObject*> subtree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty())
    {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed_)
        {
            continue;
        }
        subtree.push_back(o);
        const auto& children = o->transform_.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            stack.push_back(&(*it)->Object());
        }
    }
    if (root.transform_.parent_)
    {
        root.transform_.DetachFromParentList();
        root.transform_.parent_ = nullptr;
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
    top->transform_.DetachFromParentList();
    keptScene_->roots_.push_back(top);
    top->SetSceneRecursive(keptScene_);
}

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
    for (SceneObject* o : objectsWithDeadComponents_)
    {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
    }
    objectsWithDeadComponents_.clear();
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
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                   objects_.end());
    retiredScenes_.clear();
}

// ---------------------------------------------------------------- copies

SceneObject& World::CopyTree(const SceneObject& original, CloneMap& map,
                             std::vector<std::unique_ptr<SceneObject>>& made)
{
    made.push_back(NewObject(original.name_));
    SceneObject& copy = *made.back();
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.activeInHierarchy_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    map.objects[original.anchor_.get()] = &copy;

    TypeRegistry& registry = TypeRegistry::Global();
    for (const auto& source : original.components_)
    {
        if (source->destroyed_)
        {
            continue;
        }
        const ComponentType* type = source->type_ ? source->type_ : registry.Find(std::type_index(typeid(*source)));
        if (!type)
        {
            Log::Format("Cannot copy a component of unregistered type {0} on \"{1}\"",
                        TypeNameForMessages(typeid(*source)), original.Path());
            continue;
        }
        std::unique_ptr<Component> component = registry.CreateComponent(*type);
        component->enabled_ = source->enabled_;
        type->ForEachField([&](const FieldInfo& field) { field.copy(*component, *source); });
        map.components[source->anchor_.get()] = component.get();
        component->object_ = &copy;
        copy.components_.push_back(std::move(component));
    }
    for (Transform* child : original.transform_.Children())
    {
        if (child->Object().destroyed_)
        {
            continue;
        }
        SceneObject& childCopy = CopyTree(child->Object(), map, made);
        childCopy.transform_.parent_ = &copy.transform_;
        copy.transform_.children_.push_back(&childCopy.transform_);
    }
    return copy;
}

void World::RemapCopies(const std::vector<std::unique_ptr<SceneObject>>& made, size_t from, const CloneMap& map)
{
    for (size_t i = from; i < made.size(); ++i)
    {
        for (auto& c : made[i]->components_)
        {
            if (const ComponentType* type = c->type_)
            {
                type->ForEachField([&](const FieldInfo& field) { field.remap(*c, map); });
            }
        }
    }
}

SceneObject& World::Instantiate(const SceneObject& original, std::optional<glm::vec3> position, Transform* parent)
{
    std::vector<std::unique_ptr<SceneObject>> made;
    CloneMap map;
    SceneObject& copy = CopyTree(original, map, made);
    RemapCopies(made, 0, map);
    if (position)
    {
        // Position is a world position: place it once the parent is known.
        if (parent && !parent->Object().IsDestroyed())
        {
            copy.transform_.localPosition_ =
                glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(*position, 1.0f));
        }
        else
        {
            copy.transform_.localPosition_ = *position;
        }
    }
    AdoptStaged(made, parent, nullptr);
    return copy;
}

// ---------------------------------------------------------------- lookups

void World::VisitLive(const std::function<bool(SceneObject&)>& visit) const
{
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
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
                if (SceneObject* found = root->FindChild(path.substr(slash + 1)))
                {
                    return found;
                }
            }
        }
    }
    return nullptr;
}

size_t World::LiveObjectCount() const
{
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed_; }));
}

// ---------------------------------------------------------------- frame loop

void World::Step()
{
    if (settings_.deterministic)
    {
        StepWith(settings_.frameDuration);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    double seconds = settings_.frameDuration;
    if (clockStarted_)
    {
        seconds = std::chrono::duration<double>(now - lastClock_).count();
    }
    clockStarted_ = true;
    lastClock_ = now;
    StepWith(std::clamp(seconds, 0.0, settings_.maxFrameDuration));
}

void World::StepWith(double seconds)
{
    const double scaled = std::max(0.0, seconds) * time_.timeScale_;
    time_.unscaledNow_ += seconds;
    time_.frameDuration_ = scaled;
    time_.now_ += scaled;
    time_.frameCount_++;

    // Every phase, and every system's turn within one, begins with a start point
    // (StartsDue), so whatever a hook created or enabled is started before the
    // next thing that could call it.
    StartsDue();
    RunPhysicsPhase();
    StartsDue();
    RunComponents(updaters_, HookUpdate);
    StartsDue();
    routines_->Resume();
    RunSystems(&WorldSystem::FrameUpdate, "FrameUpdate");
    StartsDue();
    RunComponents(lateUpdaters_, HookLateUpdate);
    RunSystems(&WorldSystem::LateUpdate, "LateUpdate");

    // End of frame. What a scene load adopts here starts at the top of the next frame.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads)
    {
        PerformSceneLoad(load->name_, load->buildIndex_, load->result_);
        load->done_ = true;
    }
    // Whatever was destroyed this frame, its routines end now, while its memory is still there.
    routines_->EndCancelled();
    RunSystems(&WorldSystem::EndFrame, "EndFrame", false);
    if (preferences_)
    {
        preferences_->Flush();
    }
    ReclaimDestroyed();
}

void World::RunPhysicsPhase()
{
    time_.accumulator_ += time_.frameDuration_;
    // A hair of tolerance so 0.02-second steps are not lost to rounding.
    const double epsilon = 1e-9;
    while (time_.accumulator_ + epsilon >= time_.fixedStep_)
    {
        StartsDue();
        time_.accumulator_ -= time_.fixedStep_;
        time_.fixedNow_ += time_.fixedStep_;
        time_.inFixedStep_ = true;
        // One fixed step is one unit: what its hooks create starts before the next step.
        RunComponents(physicsSteppers_, HookPhysicsStep);
        RunSystems(&WorldSystem::FixedStep, "FixedStep", false);
        time_.inFixedStep_ = false;
    }
    if (time_.accumulator_ < 0)
    {
        time_.accumulator_ = 0;
    }
}

void World::RunSystemsNow(void (WorldSystem::*phase)(), std::string_view name, bool startsFirst)
{
    // A system that lets an exception out (a tween's completion callback) loses
    // the rest of its pass for this frame, not the frame.
    HookGuard guard(&DescribeSystem);
    for (size_t i = 0; i < systems_.size(); ++i)
    {
        if (startsFirst)
        {
            StartsDue();
        }
        WorldSystem* system = systems_[i].get();
        guard.Run(name, system, [system, phase] { (system->*phase)(); });
    }
}

void World::RunStarts()
{
    startsDue_ = false;
    HookGuard guard(&Component::DescribeForLog);
    const size_t count = pendingStart_.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = pendingStart_[i];
        if (!c || c->destroyed_)
        {
            pendingStart_[i] = nullptr;
            continue;
        }
        if (c->created_ && c->IsActiveAndEnabled())
        {
            pendingStart_[i] = nullptr;
            c->started_ = true;
            guard.Run("OnStart", c, [c] { c->OnStart(); });
        }
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

void World::RunComponentsNow(std::vector<Component*>& list, uint32_t hook)
{
    switch (hook)
    {
    case HookUpdate:
        RunStarted<&Component::OnUpdate>(list, "OnUpdate");
        break;
    case HookLateUpdate:
        RunStarted<&Component::OnLateUpdate>(list, "OnLateUpdate");
        break;
    case HookPhysicsStep:
        RunStarted<&Component::OnPhysicsStep>(list, "OnPhysicsStep");
        break;
    default:
        break;
    }
}

void World::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Step();
    }
}

void World::RunFor(double seconds)
{
    const double frame = settings_.frameDuration;
    const int frames = static_cast<int>(std::ceil(seconds / frame - 1e-9));
    for (int i = 0; i < frames; ++i)
    {
        StepWith(frame);
    }
}

// ---------------------------------------------------------------- scenes

const std::vector<std::string>& World::BuildList()
{
    if (!buildList_)
    {
        buildList_ = assets_->LoadBuildList();
    }
    return *buildList_;
}

int World::BuildIndexOf(std::string_view sceneName)
{
    const auto& list = BuildList();
    auto it = std::find(list.begin(), list.end(), sceneName);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string World::ResolveSceneName(int buildIndex, LoadResult& result)
{
    const auto& list = BuildList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size())
    {
        result.ok = false;
        result.error = "scenes/build.json: no scene at build index " + std::to_string(buildIndex);
        return {};
    }
    return list[static_cast<size_t>(buildIndex)];
}

LoadResult World::LoadScene(std::string_view name)
{
    LoadResult result;
    PerformSceneLoad(std::string(name), BuildIndexOf(name), result);
    return result;
}

LoadResult World::LoadScene(int buildIndex)
{
    LoadResult result;
    std::string name = ResolveSceneName(buildIndex, result);
    if (name.empty())
    {
        Log::Write(result.error);
        return result;
    }
    PerformSceneLoad(name, buildIndex, result);
    return result;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->buildIndex_ = BuildIndexOf(name);
    pendingLoads_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = ResolveSceneName(buildIndex, op->result_);
    op->buildIndex_ = buildIndex;
    if (op->name_.empty())
    {
        Log::Write(op->result_.error);
        op->done_ = true;
        return op;
    }
    pendingLoads_.push_back(op);
    return op;
}

void World::UnloadScenes()
{
    for (auto& scene : scenes_)
    {
        if (scene.get() == keptScene_)
        {
            continue;
        }
        auto roots = scene->roots_;
        for (SceneObject* root : roots)
        {
            DestroySubtree(*root);
        }
        scene->unloaded_.Cancel();
    }
    // Scene records stay until reclaim: destroyed objects still point at them.
    for (auto it = scenes_.begin(); it != scenes_.end();)
    {
        if (it->get() != keptScene_)
        {
            retiredScenes_.push_back(std::move(*it));
            it = scenes_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    activeScene_ = nullptr;
    anyDestroyed_ = true;
}

void World::PerformSceneLoad(const std::string& name, int buildIndex, LoadResult& result)
{
    std::vector<std::unique_ptr<SceneObject>> staged;
    result = assets_->BuildScene(name, staged);
    if (!result.ok)
    {
        Log::Write("Scene load failed: " + result.error);
        return;
    }
    UnloadScenes();
    // The new scene goes first so scene-wide lookups find its objects before kept ones.
    scenes_.insert(scenes_.begin(), std::make_unique<Scene>(name, buildIndex));
    activeScene_ = scenes_.front().get();
    AdoptStaged(staged, nullptr, activeScene_);
}

std::string World::DumpScenes() const
{
    std::string out;
    std::function<void(const SceneObject&, int)> dump = [&](const SceneObject& o, int depth) {
        if (o.destroyed_)
        {
            return;
        }
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + o.name_;
        if (o.tag_ != "Untagged")
        {
            out += " [tag " + o.tag_ + "]";
        }
        if (o.layer_ != 0)
        {
            const std::string_view layerName = assets_->Layers().NameOf(o.layer_);
            out += " [layer " + std::to_string(o.layer_) +
                   (layerName.empty() ? "" : " \"" + std::string(layerName) + "\"") + "]";
        }
        if (!o.activeSelf_)
        {
            out += " (inactive)";
        }
        const glm::vec3 p = o.transform_.LocalPosition();
        out += fmt::format(" at ({}, {}, {})\n", p.x, p.y, p.z);
        for (const auto& c : o.components_)
        {
            if (c->destroyed_)
            {
                continue;
            }
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            std::string typeName = TypeNameForMessages(typeid(*c));
            if (const ComponentType* type = c->type_)
            {
                type->ForEachField([&](const FieldInfo& field) {
                    nlohmann::ordered_json value;
                    field.write(*c, value);
                    fields[field.name] = std::move(value);
                });
            }
            out += std::string(static_cast<size_t>(depth) * 2 + 2, ' ') + "+ " + typeName +
                   (c->enabled_ ? "" : " (disabled)") + " " + fields.dump() + "\n";
        }
        for (Transform* child : o.transform_.Children())
        {
            dump(child->Object(), depth + 1);
        }
    };
    for (const auto& scene : scenes_)
    {
        out += "Scene " + scene->Name() + " (build index " + std::to_string(scene->BuildIndex()) + ")\n";
        for (SceneObject* root : scene->roots_)
        {
            dump(*root, 1);
        }
    }
    return out;
}

} // namespace engine
