/*
 * Supplies behaviour objects by registered name: a caller looks the type up with Find, then makes
 * a blank one with Create or one filled from a prototype with Copy.
 */
#include "engine/animation/AnimatorBehaviourRegistry.h"

#include <cassert>

namespace engine
{

AnimatorBehaviourRegistry& AnimatorBehaviourRegistry::Global()
{
    static AnimatorBehaviourRegistry registry;
    return registry;
}

const ComponentType* AnimatorBehaviourRegistry::Find(std::string_view name) const
{
    return types_.Find(name);
}

std::unique_ptr<AnimatorBehaviour> AnimatorBehaviourRegistry::Create(const ComponentType& type) const
{
    assert(type.create && "behaviour type without a factory");
    std::unique_ptr<Serializable> made = type.create();
    // This downcast relies on Register accepting only types derived from AnimatorBehaviour.
    return std::unique_ptr<AnimatorBehaviour>(static_cast<AnimatorBehaviour*>(made.release()));
}

std::unique_ptr<AnimatorBehaviour> AnimatorBehaviourRegistry::Copy(const ComponentType& type,
                                                                   const AnimatorBehaviour& prototype) const
{
    std::unique_ptr<AnimatorBehaviour> copy = Create(type);
    // Copies registered fields only; other members keep what the factory gave them.
    type.ForEachField([&](const FieldInfo& field) { field.copy(*copy, prototype); });
    return copy;
}

} // namespace engine
