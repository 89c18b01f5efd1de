#pragma once
// The cast behind every component search (GetComponent and its kin, the world's scene-wide
// lookups): what dynamic_cast<T*> would give, without paying for it each time. A failed
// dynamic_cast compares type names all the way up the class tree, and most components a search
// looks at are not what it asks for; asked every frame by the game's updates, that was a tenth of
// a match.
//
// Whether a component is a T, and where its T part sits, depends only on the component's concrete
// class. So each thread keeps, per T, a small open-addressed table from the concrete class to the
// offset of the T part (or "not a T"), filled by one real dynamic_cast the first time a class is
// seen. Entries are never dropped; a class that finds no free place near its own is simply cast
// every time, which is only slower.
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
inline constexpr std::size_t Slots = 128; // a power of two, well above the classes a scene holds
inline constexpr std::size_t Probes = 16;

struct Table
{
    std::array<const std::type_info*, Slots> types{};
    std::array<std::ptrdiff_t, Slots> offsets{};
};

inline std::size_t Home(const std::type_info* type)
{
    // Fibonacci hashing: type descriptors sit a few words apart, and the top bits of the product
    // spread them over the table.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 57);
}
static_assert(Slots == 128, "Home keeps the top seven bits");
} // namespace componentcast

template <class T> T* ComponentCast(Component& component)
{
    thread_local componentcast::Table table;
    const std::type_info* type = &typeid(component);
    char* const base = reinterpret_cast<char*>(&component);
    std::size_t slot = componentcast::Home(type);
    for (std::size_t probe = 0; probe < componentcast::Probes; ++probe)
    {
        const std::type_info* known = table.types[slot];
        if (known == type)
        {
            const std::ptrdiff_t offset = table.offsets[slot];
            return offset == componentcast::NotA ? nullptr : reinterpret_cast<T*>(base + offset);
        }
        if (!known)
        {
            T* cast = dynamic_cast<T*>(&component);
            table.types[slot] = type;
            table.offsets[slot] = cast ? reinterpret_cast<char*>(cast) - base : componentcast::NotA;
            return cast;
        }
        slot = (slot + 1) % componentcast::Slots;
    }
    return dynamic_cast<T*>(&component);
}

} // namespace engine
