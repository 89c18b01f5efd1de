#pragma once
// The names controller files use for state behaviours, with their fields:
//   AnimatorBehaviourRegistry::Register<EffectSwitch>("EffectSwitch").Field("key", &EffectSwitch::key);
// Fields are read the way component fields are (same traits), except that a
// behaviour lives in a shared asset and so cannot point at scene objects.
// Registering a type again keeps the first entry and replaces its fields.
#include "engine/animation/AnimatorBehaviour.h"
#include "engine/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine
{

class AnimatorBehaviourRegistry
{
  public:
    static AnimatorBehaviourRegistry& Global();

    template <class T> static TypeBuilder<T> Register(std::string name)
    {
        static_assert(std::is_base_of_v<AnimatorBehaviour, T>);
        return Global().types_.Type<T>(std::move(name));
    }

    const ComponentType* Find(std::string_view name) const;
    // A fresh behaviour of `type` with its fields copied from `prototype`.
    std::unique_ptr<AnimatorBehaviour> Copy(const ComponentType& type,
                                            const AnimatorBehaviour& prototype) const;
    std::unique_ptr<AnimatorBehaviour> Create(const ComponentType& type) const;

  private:
    // Kept apart from the component registry: behaviour names are their own namespace.
    TypeRegistry types_;
};

} // namespace engine
