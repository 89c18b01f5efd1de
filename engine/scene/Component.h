#pragma once
// Base of every behaviour attached to a scene object. The World calls the
// hooks below; a component type is only put on the per-frame lists for the
// hooks it overrides (see HookMask), so idle components cost nothing per frame.
//
// Life of a component, in order:
//   OnCreated   right after it is added; for loaded files, once every field of
//               the whole file is set and every reference resolved
//   OnEnabled   whenever it becomes active and enabled (first time right after OnCreated)
//   OnStart     once, only when active and enabled, at the first start point of the
//               frame loop after it became so: before any physics step, trigger
//               callback, animation event or frame update reaches it
//   OnUpdate / OnLateUpdate / OnPhysicsStep / OnTrigger*   while active and enabled, once started
//   OnDisabled  whenever it stops being active and enabled (also before destruction)
//   OnDestroyed once; it already reads as gone (every handle to it is empty)
// A hook that throws ends there; the failure is logged (HookGuard) and the frame goes on.
//
// Routines, two ways to start one:
//   StartRoutine       owned by this component. Its waits, with or without a token of their
//                      own, end once the component is destroyed: the routine's handler sees
//                      OperationCancelled once, before the end of that frame, while the memory
//                      is still there; it is never resumed after that (see RoutineScheduler.h).
//                      So a member routine may use `this` freely, even in its handler.
//   StartSceneRoutine  not ended by this component's destruction, only by the unloading of the
//                      scene its object is in. It is a plain function (no `this`, no captures)
//                      given copies of its arguments, and a raw pointer is refused, so it cannot
//                      hold on to the component; it reaches objects through Ref<T>, which reads
//                      as empty once they are gone. For waits that must run out after their
//                      owner dies: a drop half a second after a death, a pick-up that finishes.
#include "engine/core/Cancellation.h"
#include "engine/routine/Task.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine
{

class SceneObject;
class Transform;
class World;
class Collider;
class ComponentType;
class StateHash;

enum Hook : uint32_t
{
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookPhysicsStep = 1u << 2,
    HookTriggers = 1u << 3,
    HookChecksum = 1u << 4,
};

class Component : public Serializable
{
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // Feeds the state this component owns that transforms do not show (health, counters) to the
    // world's per-frame digest (World::StateChecksum), which recordings compare on replay. Only types
    // that override it are asked.
    virtual void AddToChecksum(StateHash& /*hash*/) const {}

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    bool HasStarted() const { return started_; }

    const std::shared_ptr<LifeAnchor>& Anchor() const { return anchor_; }
    // Fires when this component (or its object) is destroyed.
    CancellationToken DestroyToken();

    // Keeps an RAII resource (a subscription, a registration) until this component is destroyed.
    template <class R> void Own(R&& resource)
    {
        owned_.push_back(std::make_shared<std::decay_t<R>>(std::forward<R>(resource)));
    }

    // Starts a routine that ends with this component (see the note at the top).
    void StartRoutine(Task<void> routine);

    // Starts `routine(world, args...)` detached from this component; it ends with the scene this
    // component's object is in (see the note at the top). Pass a static member or free function.
    template <class... Params, class... Args>
    requires(sizeof...(Params) == sizeof...(Args) && (!std::is_pointer_v<std::remove_cvref_t<Params>> && ...) &&
             (std::is_constructible_v<std::remove_cvref_t<Params>, Args &&> && ...))
    void StartSceneRoutine(Task<void> (*routine)(World&, Params...), Args&&... args)
    {
        StartInScene(RunDetached(routine, GetWorld(), std::remove_cvref_t<Params>(std::forward<Args>(args))...));
    }

    uint32_t Hooks() const { return hooks_; }
    const ComponentType* Type() const { return type_; }

    // How a failure line names a component: "Hero" (PlayerController). A HookGuard::Describe.
    static std::string DescribeForLog(const void* component);

private:
    // Keeps the arguments in its own frame, so a routine taking references reads copies that live
    // exactly as long as it does.
    template <class... Params, class... Values>
    static Task<void> RunDetached(Task<void> (*routine)(World&, Params...), World& world, Values... values)
    {
        auto inner =
            routine(world, static_cast<std::conditional_t<std::is_reference_v<Params>, Values&, Values&&>>(values)...);
        co_await inner;
    }
    void StartInScene(Task<void> routine);

    friend class SceneObject;
    friend class World;
    friend class TypeRegistry;
    friend class AssetStore;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    std::shared_ptr<LifeAnchor> anchor_ = std::make_shared<LifeAnchor>();
    std::unique_ptr<CancellationSource> destroySource_;
    std::vector<std::shared_ptr<void>> owned_;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
};

// Which frame hooks a component type overrides, found at compile time.
template <class T> constexpr uint32_t HookMaskOf()
{
    static_assert(std::is_base_of_v<Component, T>);
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
    {
        mask |= HookUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
    {
        mask |= HookLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
    {
        mask |= HookPhysicsStep;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
    {
        mask |= HookTriggers;
    }
    if constexpr (!std::is_same_v<decltype(&T::AddToChecksum), void (Component::*)(StateHash&) const>)
    {
        mask |= HookChecksum;
    }
    return mask;
}

} // namespace engine
