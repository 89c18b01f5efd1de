#pragma once
// The one place that lists, per component or data asset type, its name in
// files and its serialised fields (and, for components, the named operations
// animation events and buttons may call). The loader, template copies and
// scene dumps all work from these lists, so a field added here is read,
// copied and shown.
//
// A type registered with Base<B>() has B's fields and operations as well as
// its own, without listing them again:
//   registry.Component<PlayerSpawner>("PlayerSpawner").Base<Spawner>().Field("camera", &PlayerSpawner::camera);
// The link is by C++ type and is made whichever of the two registers first,
// so registration functions may run in any order. Base fields come first, in
// the base's declared order; a derived type's own operation of the same name
// replaces the base's. Field names must differ between a type and its bases.
// An abstract base can be registered for its fields; files cannot place it.
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/FieldTraits.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{

struct FieldInfo
{
    std::string name;
    std::function<void(Serializable&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(Serializable& dst, const Serializable& src)> copy;
    std::function<void(Serializable&, const CloneMap&)> remap;
    std::function<void(const Serializable&, nlohmann::ordered_json&)> write;
};

using OperationFn = std::function<void(Component&, const std::string& argument)>;

class ComponentType
{
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isDataAsset = false;
    uint32_t hooks = 0;
    // Empty for abstract types.
    std::function<std::unique_ptr<Serializable>()> create;
    // This type's own fields and operations; see ForEachField and FindOperation for the inherited ones.
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, OperationFn> operations;
    // The registered base, once both are registered.
    const ComponentType* base = nullptr;
    std::type_index baseType = typeid(void);

    // Own fields first, then the bases' (a derived field hides a base field of its name).
    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationFn* FindOperation(std::string_view operation) const;
    // Every field, the farthest base's first, each type's in declared order.
    template <class F> void ForEachField(F&& visit) const
    {
        if (base)
        {
            base->ForEachField(visit);
        }
        for (const FieldInfo& field : fields)
        {
            visit(field);
        }
    }
    // True for this type's own name and for the name of any of its bases.
    bool IsA(std::string_view typeName) const;
};

class TypeRegistry;

template <class T> class TypeBuilder
{
public:
    TypeBuilder(ComponentType& type, TypeRegistry& registry) : type_(type), registry_(registry) {}

    // T gets B's registered fields and operations.
    template <class B> TypeBuilder& Base();

    template <class V> TypeBuilder& Field(std::string name, V T::*member)
    {
        FieldInfo info;
        info.name = std::move(name);
        info.read = [member](Serializable& owner, const nlohmann::json& json, LoadContext& context) {
            FieldTraits<V>::Read(json, static_cast<T&>(owner).*member, context);
        };
        info.copy = [member](Serializable& dst, const Serializable& src) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        info.remap = [member](Serializable& owner, const CloneMap& map) {
            FieldTraits<V>::Remap(static_cast<T&>(owner).*member, map);
        };
        info.write = [member](const Serializable& owner, nlohmann::ordered_json& out) {
            FieldTraits<V>::Write(out, static_cast<const T&>(owner).*member);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    TypeBuilder& Operation(std::string name, void (T::*method)())
    {
        type_.operations[std::move(name)] = [method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    TypeBuilder& Operation(std::string name, void (T::*method)(const std::string&))
    {
        type_.operations[std::move(name)] = [method](Component& c, const std::string& argument) {
            (static_cast<T&>(c).*method)(argument);
        };
        return *this;
    }

    ComponentType& Entry() { return type_; }

private:
    ComponentType& type_;
    TypeRegistry& registry_;
};

class TypeRegistry
{
public:
    static TypeRegistry& Global();

    // Any type read from files; registering a type again keeps its entry and replaces its fields.
    template <class T> TypeBuilder<T> Type(std::string name)
    {
        static_assert(std::is_base_of_v<Serializable, T>);
        ComponentType& type = Add(std::move(name), typeid(T));
        if constexpr (std::is_abstract_v<T>)
        {
            type.create = nullptr;
        }
        else
        {
            type.create = [] { return std::make_unique<T>(); };
        }
        return TypeBuilder<T>(type, *this);
    }

    template <class T> TypeBuilder<T> Component(std::string name)
    {
        static_assert(std::is_base_of_v<engine::Component, T>);
        TypeBuilder<T> builder = Type<T>(std::move(name));
        builder.Entry().hooks = HookMaskOf<T>();
        return builder;
    }

    template <class T> TypeBuilder<T> Data(std::string name)
    {
        static_assert(std::is_base_of_v<DataAsset, T>);
        TypeBuilder<T> builder = Type<T>(std::move(name));
        builder.Entry().isDataAsset = true;
        return builder;
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <class T> const ComponentType* Find() const { return Find(std::type_index(typeid(T))); }

    // Creates a component of a registered type, with its hook mask set.
    std::unique_ptr<engine::Component> CreateComponent(const ComponentType& type) const;

    // Links `type` to the entry of `base`, now or when `base` registers.
    void SetBase(ComponentType& type, std::type_index base);

private:
    ComponentType& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

template <class T> template <class B> TypeBuilder<T>& TypeBuilder<T>::Base()
{
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() names a base class of the type");
    static_assert(std::is_base_of_v<Serializable, B>);
    registry_.SetBase(type_, typeid(B));
    return *this;
}

} // namespace engine
