/*
 * Keeps one entry per registered C++ type and finds it by file name or by type. Entries form
 * chains through their base pointers, and lookups of fields, operations and type names walk from
 * the derived entry towards the farthest base. Add and SetBase together complete those links in
 * either registration order. Components are created from an entry and keep a pointer to it.
 */
#include "engine/scene/TypeRegistry.h"

#include <cassert>
#include <cxxabi.h>
#include <stdexcept>

namespace engine
{

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const
{
    for (const ComponentType* t = this; t; t = t->base)
    {
        for (const auto& field : t->fields)
        {
            if (field.name == fieldName)
            {
                return &field;
            }
        }
    }
    return nullptr;
}

// The nearest type wins, so a derived operation hides the base's. Null means no type in the chain
// has it.
const OperationFn* ComponentType::FindOperation(std::string_view operation) const
{
    const std::string key(operation);
    for (const ComponentType* t = this; t; t = t->base)
    {
        if (auto it = t->operations.find(key); it != t->operations.end())
        {
            return &it->second;
        }
    }
    return nullptr;
}

bool ComponentType::IsA(std::string_view typeName) const
{
    for (const ComponentType* t = this; t; t = t->base)
    {
        if (t->name == typeName)
        {
            return true;
        }
    }
    return false;
}

TypeRegistry& TypeRegistry::Global()
{
    static TypeRegistry registry;
    return registry;
}

// On a repeat the entry keeps its address and first name, so pointers from derived types and live
// components still hold. Its fields, operations and base are emptied for the caller to declare
// again.
ComponentType& TypeRegistry::Add(std::string name, std::type_index type)
{
    // Registering twice (two test fixtures, a re-run registration function) keeps the first.
    if (auto it = byType_.find(type); it != byType_.end())
    {
        it->second->fields.clear();
        it->second->operations.clear();
        it->second->base = nullptr;
        it->second->baseType = typeid(void);
        return *it->second;
    }
    assert(!byName_.contains(name) && "two types registered under one name");
    auto entry = std::make_unique<ComponentType>();
    entry->name = std::move(name);
    entry->type = type;
    ComponentType& ref = *entry;
    // The maps hold plain pointers into entries owned by types_; each entry has its own
    // allocation, so growth of the vector does not move it.
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(entry));
    // Types registered earlier as derived from this one get their base now.
    for (const auto& other : types_)
    {
        if (other->baseType == type)
        {
            other->base = &ref;
        }
    }
    return ref;
}

void TypeRegistry::SetBase(ComponentType& type, std::type_index base)
{
    // Remembered even when the base is not registered yet: the pointer stays null until Add for
    // that type finds this entry by its baseType.
    type.baseType = base;
    auto it = byType_.find(base);
    type.base = it == byType_.end() ? nullptr : it->second;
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
    assert(type.create && "an abstract type cannot be created");
    std::unique_ptr<Serializable> made = type.create();
    // The cast down from Serializable is unchecked, so the entry must describe a component.
    // Ownership is released here and taken up again by the returned pointer.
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
    // The demangler allocates with malloc, so the text is copied into name before being freed;
    // freeing null is harmless.
    std::free(demangled);
    return name;
}

} // namespace engine
