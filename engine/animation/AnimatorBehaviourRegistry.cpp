#include "engine/animation/AnimatorBehaviourRegistry.h"

#include <cassert>

namespace engine
{

AnimatorBehaviourRegistry& AnimatorBehaviourRegistry::Global()
{
    static AnimatorBehaviourRegistry registry;
    return registry;
}

ComponentType& AnimatorBehaviourRegistry::Add(std::string name, std::type_index type)
{
    if (auto it = byType_.find(type); it != byType_.end())
    {
        it->second->fields.clear();
        return *it->second;
    }
    assert(!byName_.contains(name) && "two behaviour types registered under one name");
    auto entry = std::make_unique<ComponentType>();
    entry->name = std::move(name);
    entry->type = type;
    ComponentType& ref = *entry;
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(entry));
    return ref;
}

const ComponentType* AnimatorBehaviourRegistry::Find(std::string_view name) const
{
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::unique_ptr<AnimatorBehaviour> AnimatorBehaviourRegistry::Create(const ComponentType& type) const
{
    assert(type.create && "behaviour type without a factory");
    std::unique_ptr<Serializable> made = type.create();
    return std::unique_ptr<AnimatorBehaviour>(static_cast<AnimatorBehaviour*>(made.release()));
}

std::unique_ptr<AnimatorBehaviour> AnimatorBehaviourRegistry::Copy(const ComponentType& type,
                                                                   const AnimatorBehaviour& prototype) const
{
    std::unique_ptr<AnimatorBehaviour> copy = Create(type);
    for (const FieldInfo& field : type.fields)
    {
        field.copy(*copy, prototype);
    }
    return copy;
}

} // namespace engine
