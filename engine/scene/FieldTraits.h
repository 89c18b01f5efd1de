/*
 * Picks, by field type, the Read, Remap and Write that handle it. Read checks the shape of the
 * JSON at once and reports faults through the context, but a reference to an object in the file is
 * only queued; a callback fills the field later through its address. A field must therefore stay
 * at the same address from Read until its callback has run. Remap works on the fields of a copy
 * and swaps targets found in the CloneMap, leaving references to anything outside the copied
 * objects as they were. A null in place of a reference is no fault and leaves the field unchanged.
 */
#pragma once
// How one serialised field of a component or data asset is read from a file,
// copied into a template's copy, pointed at the copy's own parts, and written
// back for dumps. Plain values go through JsonTraits; references get their own
// rules here because they need the whole file (objects) or the asset store.
//
// Reference syntax in files:
//   {"object": "Root/Child"}      an object, its transform or a component on it
//   {"template": "Orb"}           a template file, or {"template": {"object": "Panel/Row"}}
//   {"asset": "Warrior"}          a data asset
#include "engine/scene/DataAsset.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/serial/JsonTraits.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace engine
{

// Implemented by the asset store (AssetStore.cpp).
Ref<SceneObject> LoadTemplateForField(LoadContext& context, const std::string& name);
std::shared_ptr<const DataAsset> LoadDataAssetForField(LoadContext& context, const std::string& name);
std::string TypeNameForMessages(const std::type_info& type);

// Fallback for types that no specialisation below matches. Such a value is treated as holding no
// references, so Remap has nothing to redirect.
template <class T> struct FieldTraits
{
    static void Read(const nlohmann::json& json, T& value, LoadContext& context)
    {
        JsonTraits<T>::Read(json, value, context.Json());
    }
    static void Remap(T&, const CloneMap&) {}
    static void Write(nlohmann::ordered_json& out, const T& value) { JsonTraits<T>::Write(out, value); }
};

namespace detail
{
// Reads {"object": "path"} and defers `apply` until the path can be resolved.
inline bool ReadObjectPath(const nlohmann::json& json, LoadContext& context, std::string& path)
{
    // Null returns false without a failure, so callers can't tell it from a fault by the result
    // alone; in both cases they queue nothing.
    if (json.is_null())
    {
        return false;
    }
    // The order matters: operator[] on a const json object is undefined for a missing key, so
    // contains must pass first. The size test refuses extra keys: {"object": "A", "x": 1} has size
    // 2 and fails.
    if (!json.is_object() || !json.contains("object") || !json["object"].is_string() || json.size() != 1)
    {
        context.Json().Fail("expected a reference {\"object\": \"path\"}");
        return false;
    }
    if (!context.ObjectReferencesAllowed())
    {
        context.Json().Fail("object references are not allowed in data assets");
        return false;
    }
    path = json["object"].get<std::string>();
    return true;
}

// The anchor identifies the target, and the map leads from an original's anchor to its copy. If
// Panel is copied with its child Row, a reference to Row becomes one to the new Row, while a
// reference to an object outside Panel isn't in the map and is returned as it is.
inline Ref<SceneObject> RemapObject(const Ref<SceneObject>& ref, const CloneMap& map)
{
    auto it = map.objects.find(ref.Anchor().get());
    return it == map.objects.end() ? ref : Ref<SceneObject>(*it->second);
}

// A missing target is written as null, which ReadObjectPath accepts again.
inline void WriteObjectRef(nlohmann::ordered_json& out, const SceneObject* target)
{
    out = target ? nlohmann::ordered_json{{"object", target->Path()}} : nlohmann::ordered_json(nullptr);
}
} // namespace detail

template <> struct FieldTraits<Ref<SceneObject>>
{
    static void Read(const nlohmann::json& json, Ref<SceneObject>& value, LoadContext& context)
    {
        std::string path;
        if (detail::ReadObjectPath(json, context, path))
        {
            // The callback holds the field by reference and runs after this Read has returned. It
            // returns an empty string on success; the callbacks further down return the error text
            // instead when the target doesn't fit.
            context.DeferObjectReference(path, [&value](SceneObject& target) {
                value = Ref<SceneObject>(target);
                return std::string();
            });
        }
    }
    static void Remap(Ref<SceneObject>& value, const CloneMap& map) { value = detail::RemapObject(value, map); }
    static void Write(nlohmann::ordered_json& out, const Ref<SceneObject>& value)
    {
        detail::WriteObjectRef(out, value.Get());
    }
};

template <> struct FieldTraits<Ref<Transform>>
{
    static void Read(const nlohmann::json& json, Ref<Transform>& value, LoadContext& context)
    {
        std::string path;
        if (detail::ReadObjectPath(json, context, path))
        {
            context.DeferObjectReference(path, [&value](SceneObject& target) {
                value = Ref<Transform>(target.GetTransform());
                return std::string();
            });
        }
    }
    // The lookup uses the map of objects, so it relies on a Ref<Transform> carrying the anchor of
    // its object. The new reference is taken from the copied object's own transform.
    static void Remap(Ref<Transform>& value, const CloneMap& map)
    {
        auto it = map.objects.find(value.Anchor().get());
        if (it != map.objects.end())
        {
            value = Ref<Transform>(it->second->GetTransform());
        }
    }
    static void Write(nlohmann::ordered_json& out, const Ref<Transform>& value)
    {
        detail::WriteObjectRef(out, value ? &value->Object() : nullptr);
    }
};

// A component (or interface) on the referenced object: the first one of that type.
template <class T>
    requires(!std::is_same_v<T, SceneObject> && !std::is_same_v<T, Transform>)
struct FieldTraits<Ref<T>>
{
    static void Read(const nlohmann::json& json, Ref<T>& value, LoadContext& context)
    {
        std::string path;
        if (detail::ReadObjectPath(json, context, path))
        {
            // The path is captured by value because the local string is gone by the time the
            // callback runs and the message still needs it.
            context.DeferObjectReference(path, [&value, path](SceneObject& target) {
                for (const auto& c : target.Components())
                {
                    // T may be an interface that doesn't derive from Component, hence the
                    // dynamic_cast. The Ref then takes its anchor from the component, which is
                    // what Remap looks up later.
                    if (auto* t = dynamic_cast<T*>(c.get()))
                    {
                        value = Ref<T>(t, c->Anchor());
                        return std::string();
                    }
                }
                return "object \"" + path + "\" has no " + TypeNameForMessages(typeid(T));
            });
        }
    }
    static void Remap(Ref<T>& value, const CloneMap& map)
    {
        auto it = map.components.find(value.Anchor().get());
        if (it != map.components.end())
        {
            value = Ref<T>(dynamic_cast<T*>(it->second), it->second->Anchor());
        }
    }
    static void Write(nlohmann::ordered_json& out, const Ref<T>& value)
    {
        const T* t = value.Get();
        // Casts across from a possible interface back to the component to reach its object. An
        // empty reference gives a null pointer here, and the cast passes it on, so null is
        // written.
        const auto* c = dynamic_cast<const Component*>(t);
        detail::WriteObjectRef(out, c ? &c->Object() : nullptr);
    }
};

template <class T> struct FieldTraits<TemplateRef<T>>
{
    // Takes two forms. A string names a template file, which is loaded during this call; an object
    // path names a template inside the file being read, which has to wait for the deferred pass.
    // Both check that the object has a T before the field is set.
    static void Read(const nlohmann::json& json, TemplateRef<T>& value, LoadContext& context)
    {
        if (json.is_null())
        {
            return;
        }
        const nlohmann::json* inner = json.is_object() && json.size() == 1 && json.contains("template")
                                          ? &json["template"]
                                          : nullptr;
        if (!inner)
        {
            context.Json().Fail("expected a template reference {\"template\": \"name\"}");
            return;
        }
        if (inner->is_string())
        {
            Ref<SceneObject> root = LoadTemplateForField(context, inner->get<std::string>());
            if (root && CheckRoot(*root, inner->get<std::string>(), context))
            {
                value = TemplateRef<T>(root);
            }
            return;
        }
        // Reading has stepped down into the "template" value, so the context must step down too,
        // or a fault in the inner reference would be reported one level too high.
        auto scope = context.Json().Enter("template");
        std::string path;
        if (detail::ReadObjectPath(*inner, context, path))
        {
            context.DeferObjectReference(path, [&value, path](SceneObject& target) {
                // An object is not a component of itself, so for a plain SceneObject there is
                // nothing to look up and any target will do.
                if constexpr (!std::is_same_v<T, SceneObject>)
                {
                    if (!target.GetComponent<T>())
                    {
                        return "object \"" + path + "\" has no " + TypeNameForMessages(typeid(T));
                    }
                }
                value = TemplateRef<T>(Ref<SceneObject>(target));
                return std::string();
            });
        }
    }
    // Used for templates from their own file, whose root is already at hand, so a missing
    // component is reported during Read rather than from a callback.
    static bool CheckRoot(SceneObject& root, const std::string& name, LoadContext& context)
    {
        if constexpr (!std::is_same_v<T, SceneObject>)
        {
            if (!root.GetComponent<T>())
            {
                context.Json().Fail("template \"" + name + "\" has no " + TypeNameForMessages(typeid(T)) +
                                    " on its root");
                return false;
            }
        }
        return true;
    }
    // A template that lies among the copied objects is redirected to its copy. One loaded from its
    // own file isn't in the map and stays shared.
    static void Remap(TemplateRef<T>& value, const CloneMap& map)
    {
        value = TemplateRef<T>(detail::RemapObject(value.RootRef(), map));
    }
    static void Write(nlohmann::ordered_json& out, const TemplateRef<T>& value)
    {
        const SceneObject* root = value.Root();
        if (!root)
        {
            out = nullptr;
        }
        else
        {
            out = nlohmann::ordered_json{{"template", root->Path()}};
        }
    }
};

template <class T> struct FieldTraits<AssetRef<T>>
{
    static void Read(const nlohmann::json& json, AssetRef<T>& value, LoadContext& context)
    {
        if (json.is_null())
        {
            return;
        }
        if (!json.is_object() || json.size() != 1 || !json.contains("asset") || !json["asset"].is_string())
        {
            context.Json().Fail("expected a data asset reference {\"asset\": \"name\"}");
            return;
        }
        const std::string name = json["asset"].get<std::string>();
        // Loaded at once, with no deferral, since the asset doesn't depend on the objects of this
        // file. An empty result leaves the field unset and adds no message here.
        auto asset = LoadDataAssetForField(context, name);
        if (!asset)
        {
            return;
        }
        auto typed = std::dynamic_pointer_cast<const T>(asset);
        if (!typed)
        {
            context.Json().Fail("data asset \"" + name + "\" is not a " + TypeNameForMessages(typeid(T)));
            return;
        }
        value = AssetRef<T>(typed);
    }
    // Data assets are shared read-only and are not copied along with objects, so the reference
    // stays valid as it is.
    static void Remap(AssetRef<T>&, const CloneMap&) {}
    static void Write(nlohmann::ordered_json& out, const AssetRef<T>& value)
    {
        out = value ? nlohmann::ordered_json{{"asset", value->AssetName()}} : nlohmann::ordered_json(nullptr);
    }
};

// Lists of anything above, element by element, so lists of references work too.
template <class T> struct FieldTraits<std::vector<T>>
{
    static void Read(const nlohmann::json& json, std::vector<T>& value, LoadContext& context)
    {
        if (!json.is_array())
        {
            context.Json().Fail("expected an array");
            return;
        }
        // Sized once up front: deferred references keep the address of their element.
        value.clear();
        // Because the list was cleared first, the new elements are all freshly default-made. For
        // [null, {"object": "A"}] the list has size 2 and element 0 stays an empty reference
        // instead of keeping an earlier value.
        value.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i)
        {
            // Puts the index on the reported path, so a fault in the third entry is shown at index
            // 2; the loop goes on to the remaining entries.
            auto scope = context.Json().Enter(i);
            FieldTraits<T>::Read(json[i], value[i], context);
        }
    }
    static void Remap(std::vector<T>& value, const CloneMap& map)
    {
        for (auto& element : value)
        {
            FieldTraits<T>::Remap(element, map);
        }
    }
    static void Write(nlohmann::ordered_json& out, const std::vector<T>& value)
    {
        // Starts as an array so that an empty list is written as [] and not null, which Read would
        // refuse.
        out = nlohmann::ordered_json::array();
        for (const auto& element : value)
        {
            nlohmann::ordered_json item;
            FieldTraits<T>::Write(item, element);
            out.push_back(std::move(item));
        }
    }
};

} // namespace engine
