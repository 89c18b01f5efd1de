#pragma once
// The one place that lists, per component or data asset type, its name in
// files and its serialised fields (and, for components, the named operations
// animation events may call). The loader, template copies and scene dumps all
// work from these lists, so a field added here is read, copied and shown.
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
    std::function<std::unique_ptr<Serializable>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, OperationFn> operations;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationFn* FindOperation(std::string_view operation) const;
};

template <class T> class TypeBuilder
{
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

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
        type.create = [] { return std::make_unique<T>(); };
        return TypeBuilder<T>(type);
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

private:
    ComponentType& Add(std::string name, std::type_index type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

} // namespace engine
