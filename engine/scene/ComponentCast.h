#pragma once
// The cast behind every component search (GetComponent and its kin): what dynamic_cast<T*> would
// give, without paying for it each time. A failed dynamic_cast compares type names all the way up
// the class tree, and most components a search looks at are not what it asks for; asked every
// frame by the game's updates, that was a tenth of a match.
//
// Whether a component is a T, and where its T part sits, depends only on the component's concrete
// class, so each thread keeps, per T, a small table from the concrete class to the offset of the
// T part (or "not a T"), filled by one real dynamic_cast the first time a class is seen in its
// slot. Classes that share a slot take turns in it; the answer is always worked out again then.
#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine
{

namespace componentcast
{
inline constexpr std::ptrdiff_t NotA = PTRDIFF_MIN;
inline constexpr std::size_t Slots = 32;

struct Table
{
    std::array<const std::type_info*, Slots> types{};
    std::array<std::ptrdiff_t, Slots> offsets{};
};
} // namespace componentcast

template <class T> T* ComponentCast(Component& component)
{
    thread_local componentcast::Table table;
    const std::type_info* type = &typeid(component);
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 3) % componentcast::Slots;
    char* const base = reinterpret_cast<char*>(&component);
    if (table.types[slot] != type)
    {
        T* cast = dynamic_cast<T*>(&component);
        table.types[slot] = type;
        table.offsets[slot] = cast ? reinterpret_cast<char*>(cast) - base : componentcast::NotA;
        return cast;
    }
    const std::ptrdiff_t offset = table.offsets[slot];
    return offset == componentcast::NotA ? nullptr : reinterpret_cast<T*>(base + offset);
}

} // namespace engine
