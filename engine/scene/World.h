#pragma once
// The World owns the loaded scenes and every live object, runs the frame loop
// and game time, and hosts the engine's services (systems, routines, random
// numbers, preferences, assets). One World is one running game; tests make
// as many as they like.
//
// The class is the one face the rest of the code sees; its body is split by
// concern: the object store (WorldObjects.cpp: create, adopt, destroy,
// reclaim, lookups), copies (WorldCopies.cpp), the frame loop
// (WorldFrame.cpp) and scene loads and dumps (WorldScenes.cpp).
//
// Order of one frame (Step); docs/architecture.md has the full rules:
//   1. time advances by the frame duration (scaled); then the input point:
//      systems' FrameStart (input scripts and replays play there)
//   2. physics phase, once per fixed step the accumulated time asks for:
//        components' OnPhysicsStep, then systems' FixedStep (physics moves,
//        overlaps and trigger callbacks)
//   3. frame updates: components' OnUpdate, then routines due this frame,
//      then systems' FrameUpdate (tweens, animators, effects)
//   4. late updates: components' OnLateUpdate, then systems' LateUpdate
//   5. end of frame: pending asynchronous scene loads, the end of routines
//      whose owner was destroyed this frame, systems' EndFrame (preferences
//      flush), then memory of destroyed objects is reclaimed
// Start comes first: at the top of the frame, before each fixed step, before
// OnUpdate, the routines, OnLateUpdate and each system's FrameUpdate and
// LateUpdate, components that became active and enabled since the last such
// point get OnStart. So nothing reaches a component before its start.
// Lists are walked by index over the length they had when the phase began,
// so anything added during a phase waits for the next one.
// A hook that throws ends there; the failure is logged and the frame goes on.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/GameTime.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/LoadResult.h"
#include "engine/scene/ObjectStaging.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/WorldSettings.h"
#include "engine/scene/WorldSystem.h"

#include <glm/glm.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine
{

class AssetStore;
class Preferences;
class Random;
class RoutineScheduler;
class TextResources;

class World final : private ObjectStaging
{
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects -------------------------------------------------------
    // A new empty object at the top level of the active scene, or under `parent`.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Keeps an object (a top-level one) alive across single-mode scene loads.
    void KeepAcrossSceneLoads(SceneObject& object);
    // Objects built off-world first (scene loads, tests that wire a batch up
    // before any hook runs): a new object that is not live yet, and the step that
    // puts a batch (pre-order) into the world at `parent` or the top of `scene`
    // and runs its created and enabled hooks.
    std::unique_ptr<SceneObject> NewStagedObject(std::string name) override { return NewObject(std::move(name)); }
    void AdoptStaged(std::vector<std::unique_ptr<SceneObject>>& staged, Transform* parent, Scene* scene);

    // A copy of a template (or of any object) at the top level or under `parent`.
    // `position` is a world position; without it the copy keeps the template's.
    SceneObject& Instantiate(const SceneObject& original, std::optional<glm::vec3> position = std::nullopt,
                             Transform* parent = nullptr);
    template <class T>
    Ref<T> Instantiate(const TemplateRef<T>& original, std::optional<glm::vec3> position = std::nullopt,
                       Transform* parent = nullptr)
    {
        const SceneObject* root = original.Root();
        if (!root)
        {
            return {};
        }
        SceneObject& copy = Instantiate(*root, position, parent);
        if constexpr (std::is_same_v<T, SceneObject>)
        {
            return copy.Handle();
        }
        else
        {
            T* t = copy.GetComponent<T>();
            return t ? Ref<T>(t, dynamic_cast<Component*>(t)->Anchor()) : Ref<T>();
        }
    }

    // --- lookups -------------------------------------------------------
    // First live component of type T in the loaded scenes (scene order, then depth-first).
    // Scene-wide lookups are asked for every frame (the UI's canvases, the main camera, the match)
    // while the tree changes a few times a second, so each answer is kept until the tree next
    // changes (see TreeVersion).
    template <class T> T* FindFirst(bool includeInactive = false) const
    {
        const std::vector<void*>& all = Memo<T>(includeInactive);
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const
    {
        const std::vector<void*>& memo = Memo<T>(includeInactive);
        std::vector<T*> all;
        all.reserve(memo.size());
        for (void* found : memo)
        {
            all.push_back(static_cast<T*>(found));
        }
        return all;
    }
    // Counts the changes to what scene-wide lookups see: objects made, destroyed, activated,
    // deactivated, reparented or moved among their siblings, components added or destroyed, scenes
    // loaded or unloaded. Enabling or disabling a component and moving a transform do not count.
    // Anything worked out from the tree alone holds while this stays the same.
    uint64_t TreeVersion() const { return treeVersion_; }
    // Active objects with `tag`, in the order they were created.
    std::vector<SceneObject*> FindActiveWithTag(std::string_view tag) const;
    // A live object by its path from the top of a loaded scene ("Canvas/Panel/Button").
    SceneObject* FindByPath(std::string_view path) const;

    // --- frame loop -----------------------------------------------------
    void Step();                  // one frame, deterministic or wall clock
    void StepWith(double seconds); // one frame of this (unscaled) length
    void RunFrames(int frames);
    void RunFor(double seconds);
    const GameTime& Time() const { return time_; }
    // Where the loop is now: between two frames (where a window's events and a headless run's
    // presses arrive), at a frame's input point, or anywhere else inside a frame. A recording
    // says which of the first two an input came at, to play it back at the same place.
    enum class LoopPoint
    {
        BetweenFrames,
        FrameStart,
        InFrame,
    };
    LoopPoint CurrentPoint() const { return point_; }
    void SetTimeScale(double scale) { time_.timeScale_ = scale; }

    template <class S, class... Args> S& AddSystem(Args&&... args)
    {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        systemsByType_[typeid(S)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class S> S* GetSystem() const
    {
        auto it = systemsByType_.find(typeid(S));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // --- services -------------------------------------------------------
    RoutineScheduler& Routines() { return *routines_; }
    Random& GetRandom() { return *random_; }
    // The stored preferences given in the settings; without any, a throwaway store
    // in a fresh temporary folder, so a test never touches a player's save.
    Preferences& Prefs();
    TextResources& Resources() { return *resources_; }
    AssetStore& Assets() { return *assets_; }
    const std::filesystem::path& AssetDir() const { return assetDir_; }

    // --- scenes ---------------------------------------------------------
    // Single mode: the loaded scenes are replaced, except objects kept across loads.
    // A file that fails to load leaves the current scene running.
    LoadResult LoadScene(std::string_view name);
    LoadResult LoadScene(int buildIndex);
    // Completes at the end of the current frame; routines see it done on the next.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    Scene* ActiveScene() const { return activeScene_; }
    const std::vector<std::string>& BuildList();
    int BuildIndexOf(std::string_view sceneName);
    // The tree of the loaded scenes with every component's fields, for --dump-scene.
    std::string DumpScenes() const;

    size_t LiveObjectCount() const;

    // A digest of the state a run is judged by, taken after a frame: game time, the random draws,
    // and every live object (in creation order) with its active flag and local position and
    // rotation, plus what its components add (Component::AddToChecksum). The same seed, data and
    // inputs give the same digest frame for frame; a recording keeps one per frame (WorldChecksum.cpp).
    uint64_t StateChecksum() const;

    // --- faults the game cannot go on from ---------------------------------
    // A fault that leaves the game stuck where it is (a scene switch whose target would not
    // load): the game shows it on screen, and a headless run ends with a non-zero status naming
    // it. The first one reported is kept; later ones are usually its consequences.
    void ReportFatalFailure(std::string line)
    {
        if (!fatalFailure_)
        {
            fatalFailure_ = std::move(line);
        }
    }
    const std::optional<std::string>& FatalFailure() const { return fatalFailure_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    // The object store (WorldObjects.cpp).
    std::unique_ptr<SceneObject> NewObject(std::string name);
    void RegisterComponent(Component& component);
    void NotifyCreatedAndEnabled(const std::vector<SceneObject*>& objects);
    void NotifyCreatedAndEnabledOne(Component& component);
    void NotifyEnabled(Component& component);
    void NotifyDisabled(Component& component);
    void ActiveChanged(SceneObject& object);
    void DestroySubtree(SceneObject& object);
    void ReclaimDestroyed();
    void VisitLive(const std::function<bool(SceneObject&)>& visit) const;
    void TreeChanged() { ++treeVersion_; }

    // The answer of one scene-wide lookup: what FindAll<T> finds, as T* (so FindFirst is its front).
    struct LookupMemo
    {
        uint64_t version = 0;
        std::vector<void*> found;
    };
    static size_t NextLookupSlot();
    template <class T> static size_t LookupSlot()
    {
        static const size_t slot = NextLookupSlot();
        return slot;
    }
    template <class T> const std::vector<void*>& Memo(bool includeInactive) const
    {
        const size_t index = LookupSlot<T>() * 2 + (includeInactive ? 1 : 0);
        if (index >= lookups_.size())
        {
            lookups_.resize(index + 1);
        }
        LookupMemo& memo = lookups_[index];
        if (memo.version != treeVersion_)
        {
            memo.found.clear();
            for (const auto& scene : scenes_)
            {
                for (const SceneObject* root : scene->roots_)
                {
                    Collect<T>(*root, includeInactive, memo);
                }
            }
            memo.version = treeVersion_;
        }
        return memo.found;
    }
    // Scene order, depth-first, as VisitLive. Below an inactive object everything is inactive.
    template <class T> static void Collect(const SceneObject& o, bool includeInactive, LookupMemo& memo)
    {
        if (o.destroyed_ || (!includeInactive && !o.activeInHierarchy_))
        {
            return;
        }
        for (const auto& c : o.components_)
        {
            if (c->destroyed_)
            {
                continue;
            }
            if (T* found = ComponentCast<T>(*c))
            {
                memo.found.push_back(found);
            }
        }
        for (const Transform* child : o.transform_.children_)
        {
            Collect<T>(child->Object(), includeInactive, memo);
        }
    }

    // ObjectStaging, for the asset store (WorldCopies.cpp).
    SceneObject& CopyTree(const SceneObject& original, CloneMap& map,
                          std::vector<std::unique_ptr<SceneObject>>& made) override;
    void RemapCopies(const std::vector<std::unique_ptr<SceneObject>>& made, size_t from,
                     const CloneMap& map) override;

    // The frame loop (WorldFrame.cpp).
    void RunPhysicsPhase();
    // The frame's dispatch loops. Each has an inline check so an empty list or
    // no due start costs a compare, not a call: idle frames stay near free.
    void RunSystems(void (WorldSystem::*phase)(), std::string_view name, bool startsFirst = true)
    {
        if (!systems_.empty())
        {
            RunSystemsNow(phase, name, startsFirst);
        }
    }
    void StartsDue()
    {
        if (startsDue_)
        {
            RunStarts();
        }
    }
    void RunComponents(std::vector<Component*>& list, uint32_t hook)
    {
        if (!list.empty())
        {
            RunComponentsNow(list, hook);
        }
    }
    void RunSystemsNow(void (WorldSystem::*phase)(), std::string_view name, bool startsFirst);
    void RunStarts();
    void RunComponentsNow(std::vector<Component*>& list, uint32_t hook);

    // Scene loads (WorldScenes.cpp).
    void PerformSceneLoad(const std::string& name, int buildIndex, LoadResult& result);
    void UnloadScenes();
    std::string ResolveSceneName(int buildIndex, LoadResult& result);

    WorldSettings settings_;
    std::filesystem::path assetDir_;
    GameTime time_;
    std::chrono::steady_clock::time_point lastClock_{};
    bool clockStarted_ = false;
    LoopPoint point_ = LoopPoint::BetweenFrames;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    uint64_t nextSerial_ = 1;
    bool anyDestroyed_ = false;
    uint64_t treeVersion_ = 1; // memos start at 0, so the first lookup of each kind walks
    mutable std::vector<LookupMemo> lookups_; // by LookupSlot<T>() * 2 + includeInactive
    bool startsDue_ = false; // some component became active and enabled without having started

    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    std::vector<SceneObject*> objectsWithDeadComponents_;
    std::vector<Scene*> scenesWithDeadRoots_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> physicsSteppers_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pendingLoads_;
    std::optional<std::vector<std::string>> buildList_;

    std::unique_ptr<Random> random_;
    std::shared_ptr<Preferences> preferences_;
    std::filesystem::path throwawayPrefsDir_;
    std::unique_ptr<TextResources> resources_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::optional<std::string> fatalFailure_;
};

} // namespace engine
