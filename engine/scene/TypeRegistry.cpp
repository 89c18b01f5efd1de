#include "engine/scene/TypeRegistry.h"

#include <cassert>
#include <cxxabi.h>
#include <stdexcept>

namespace engine
{

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const
{
    for (const auto& field : fields)
    {
        if (field.name == fieldName)
        {
            return &field;
        }
    }
    return nullptr;
}

const OperationFn* ComponentType::FindOperation(std::string_view operation) const
{
    auto it = operations.find(std::string(operation));
    return it == operations.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::Global()
{
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::Add(std::string name, std::type_index type)
{
    // Registering twice (two test fixtures, a re-run registration function) keeps the first.
    if (auto it = byType_.find(type); it != byType_.end())
    {
        it->second->fields.clear();
        it->second->operations.clear();
        return *it->second;
    }
    assert(!byName_.contains(name) && "two types registered under one name");
    auto entry = std::make_unique<ComponentType>();
    entry->name = std::move(name);
    entry->type = type;
    ComponentType& ref = *entry;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(entry));
    return ref;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const
{
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<engine::Component> TypeRegistry::CreateComponent(const ComponentType& type) const
{
    assert(!type.isDataAsset);
    std::unique_ptr<Serializable> made = type.create();
    auto* component = static_cast<engine::Component*>(made.release());
    component->hooks_ = type.hooks;
    component->type_ = &type;
    return std::unique_ptr<engine::Component>(component);
}

std::string TypeNameForMessages(const std::type_info& type)
{
    if (const ComponentType* registered = TypeRegistry::Global().Find(std::type_index(type)))
    {
        return registered->name;
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

} // namespace engine
