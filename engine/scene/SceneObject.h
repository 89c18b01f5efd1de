#pragma once
// A node of a scene: name, tag, layer, active flag, transform and components.
// Objects are owned by the World (or by a template or a scene load in
// progress); game code holds Ref<SceneObject> across frames, never pointers.
#include "engine/core/Cancellation.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Scene;
class World;

// Which components a search below an object looks at.
enum class Search : uint8_t
{
    Active,           // components of active objects, enabled or not
    ActiveAndEnabled, // only those that run: active object, enabled component
    IncludeInactive,  // inactive objects and what is below them too
};

class SceneObject
{
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0 to 31 (see LayerNames); cameras draw the layers in their culling mask.
    int Layer() const { return layer_; }
    void SetLayer(int layer)
    {
        assert(layer >= 0 && layer < 32 && "a layer is a number from 0 to 31");
        layer_ = layer;
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }
    Scene* GetScene() const { return scene_; }
    // Slash-separated names from the top of the tree, for messages and dumps.
    std::string Path() const;

    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<LifeAnchor>& Anchor() const { return anchor_; }
    Ref<SceneObject> Handle() { return Ref<SceneObject>(*this); }
    CancellationToken DestroyToken();
    // Keeps an RAII resource (a subscription, a registration) until this object is destroyed.
    template <class R> void Own(R&& resource)
    {
        owned_.push_back(std::make_shared<std::decay_t<R>>(std::forward<R>(resource)));
    }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->hooks_ = HookMaskOf<T>();
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // For the loader and cloning: adds a component made elsewhere.
    Component& AddComponent(std::unique_ptr<Component> component);

    // First live component of type T (a class or an interface) on this object.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : components_)
        {
            if (!c->destroyed_)
            {
                if (auto* t = ComponentCast<T>(*c))
                {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : components_)
        {
            if (!c->destroyed_)
            {
                if (auto* t = ComponentCast<T>(*c))
                {
                    found.push_back(t);
                }
            }
        }
        return found;
    }
    // This object first, then its children depth-first in child order. By
    // default inactive objects (and so everything below them) are skipped.
    template <class T> T* GetComponentInChildren(Search search = Search::Active) const
    {
        if (search != Search::IncludeInactive && !activeInHierarchy_)
        {
            return nullptr;
        }
        for (const auto& c : components_)
        {
            if (Accepts(*c, search))
            {
                if (auto* t = ComponentCast<T>(*c))
                {
                    return t;
                }
            }
        }
        for (Transform* child : transform_.Children())
        {
            if (T* t = child->Object().template GetComponentInChildren<T>(search))
            {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(Search search = Search::Active) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, search);
        return found;
    }
    // The first ancestor-or-self component of type T.
    template <class T> T* GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->transform_.Parent() ? &o->transform_.Parent()->Object() : nullptr)
        {
            if (T* t = o->GetComponent<T>())
            {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Finds a descendant by a slash-separated path of child names ("Panel/Button").
    SceneObject* FindChild(std::string_view path) const;

private:
    friend class World;
    friend class Transform;
    friend class AssetStore;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    static bool Accepts(const Component& c, Search search)
    {
        return !c.destroyed_ && (search != Search::ActiveAndEnabled || c.Enabled());
    }
    template <class T> void CollectInChildren(std::vector<T*>& found, Search search) const
    {
        if (search != Search::IncludeInactive && !activeInHierarchy_)
        {
            return;
        }
        for (const auto& c : components_)
        {
            if (Accepts(*c, search))
            {
                if (auto* t = ComponentCast<T>(*c))
                {
                    found.push_back(t);
                }
            }
        }
        for (Transform* child : transform_.Children())
        {
            child->Object().template CollectInChildren<T>(found, search);
        }
    }

    World& world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // False while the object is held by a template or a load in progress:
    // such objects get no hooks and are invisible to scene-wide lookups.
    bool live_ = false;
    uint64_t serial_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeAnchor> anchor_ = std::make_shared<LifeAnchor>();
    std::unique_ptr<CancellationSource> destroySource_;
    std::vector<std::shared_ptr<void>> owned_;
};

} // namespace engine
