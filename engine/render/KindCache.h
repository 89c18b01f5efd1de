#pragma once
// What each component type is to a render pass, worked out once per type. The
// passes look at every component of every object each frame, and a
// dynamic_cast that fails walks the type's bases comparing names; there are
// only a few dozen component types, so the answer is kept per dynamic type
// (a subclass is asked about once, with the same casts, and then remembered).
#include "engine/scene/Component.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace engine
{

template <class Kind> class KindCache
{
  public:
    // `decide` works the kind out from the component, the first time its type is seen.
    template <class Decide> Kind Of(const Component& component, Decide&& decide)
    {
        const std::type_info* type = &typeid(component);
        for (const auto& [known, kind] : known_)
        {
            if (known == type)
            {
                return kind;
            }
        }
        const Kind kind = decide(component);
        known_.emplace_back(type, kind);
        return kind;
    }

  private:
    std::vector<std::pair<const std::type_info*, Kind>> known_;
};

} // namespace engine
