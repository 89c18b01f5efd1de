#pragma once
// The names designers give layers, read from <assets>/layers.json:
//   {"layers": {"Default": 0, "UIModel": 8}}
// A layer is a number from 0 to 31 and every object is on one (0 unless told
// otherwise). Names are only a way of writing layers in files: objects and
// cameras hold the numbers, so a renamed layer changes no running code.
// Each name is unique and each number has at most one name. Without the file
// layers can still be written as numbers; a name then fails to read.
//
// The file may also say which layers colliders on a layer meet at all:
//   {"layers": {...}, "meets": {"EnemySense": ["HeroBody"]}}
// A layer listed there meets only the layers on its list; a layer not listed
// meets every layer. Two colliders meet when each one's layer meets the
// other's, so a pair one side leaves out is never paired, in either order.
#include "engine/serial/ReadContext.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class LayerNames
{
  public:
    static constexpr int kLayerCount = 32;

    // `displayName` is how messages name the file ("layers.json"). A missing file
    // leaves the table empty without an error; a broken one leaves it empty and
    // sets `error` (every problem, one per line, with its JSON path).
    bool LoadFile(const std::filesystem::path& file, const std::string& displayName, std::string& error);
    bool LoadText(std::string_view text, const std::string& displayName, std::string& error);

    std::optional<int> Find(std::string_view name) const;
    // The name of `layer`, or an empty text when it has none.
    std::string_view NameOf(int layer) const;

    // The layers colliders on `layer` meet, one bit a layer (bit n for layer
    // n); symmetric: bit b of MeetMask(a) is bit a of MeetMask(b).
    uint32_t MeetMask(int layer) const { return meets_[static_cast<unsigned>(layer) % kLayerCount]; }
    bool Meet(int a, int b) const
    {
        return ((MeetMask(a) >> (static_cast<unsigned>(b) % kLayerCount)) & 1u) != 0;
    }

    // For messages about a name that did not resolve: what the table holds, or why it holds nothing.
    std::string Describe() const;

  private:
    static void ReadMeets(const nlohmann::json& json, const std::map<std::string, int, std::less<>>& byName,
                          uint32_t (&meets)[kLayerCount], ReadContext& read);

    std::map<std::string, int, std::less<>> byName_;
    std::string source_ = "layers.json";
    std::string problem_;
    uint32_t meets_[kLayerCount] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    };
};

// Reads a layer written as a number from 0 to 31 or as a name from `names`
// (which may be null: no names known). Notes an error in `context` otherwise.
bool ReadLayer(const nlohmann::json& json, int& layer, const LayerNames* names, ReadContext& context);

} // namespace engine
