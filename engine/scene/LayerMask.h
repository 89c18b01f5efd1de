#pragma once
// A set of layers (0 to 31): what a camera draws. In files a mask is either the
// list of its layers, by number or by name (see LayerNames):
//   "cullingMask": ["Default", "UIModel"]
// or every layer but some:
//   "cullingMask": {"except": ["UIModel"]}
// An empty list is no layer at all. Dumps write numbers, in whichever of the two
// forms is shorter.
#include "engine/scene/FieldTraits.h"

#include <cstdint>
#include <initializer_list>

namespace engine
{

class LayerMask
{
  public:
    constexpr LayerMask() = default; // no layer
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Layers outside 0 to 31 are ignored.
    static constexpr LayerMask Of(std::initializer_list<int> layers)
    {
        LayerMask mask;
        for (int layer : layers)
        {
            mask = mask.With(layer);
        }
        return mask;
    }

    constexpr bool Contains(int layer) const { return InRange(layer) && ((bits_ >> layer) & 1u) != 0; }
    constexpr LayerMask With(int layer) const
    {
        return InRange(layer) ? LayerMask(bits_ | Bit(layer)) : *this;
    }
    constexpr LayerMask Without(int layer) const
    {
        return InRange(layer) ? LayerMask(bits_ & ~Bit(layer)) : *this;
    }
    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const LayerMask&) const = default;

  private:
    constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}
    static constexpr bool InRange(int layer) { return layer >= 0 && layer < 32; }
    static constexpr std::uint32_t Bit(int layer) { return 1u << static_cast<unsigned>(layer); }

    std::uint32_t bits_ = 0;
};

template <> struct FieldTraits<LayerMask>
{
    // Names are looked up in the layer names of the context's asset store.
    static void Read(const nlohmann::json& json, LayerMask& value, LoadContext& context);
    static void Remap(LayerMask&, const CloneMap&) {}
    static void Write(nlohmann::ordered_json& out, const LayerMask& value);
};

} // namespace engine
