/*
 * Loads the table of layer names and the matrix of which layers meet, and turns JSON values into
 * layer numbers. Loading builds both in local variables and moves them into the object only when
 * no error was noted, so a broken text never leaves half a table. The source name and the last
 * problem are kept beside the table to explain a failed lookup later. ReadLayer is the shared way
 * in: the loader calls it without names, while other readers can pass a finished table.
 */
#include "engine/scene/LayerNames.h"

#include "engine/serial/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine
{

bool LayerNames::LoadFile(const std::filesystem::path& file, const std::string& displayName,
                          std::string& error)
{
    byName_.clear();
    source_ = displayName;
    problem_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        // Kept although the load succeeds, so that Describe can tell why a name is unknown.
        problem_ = displayName + " does not exist";
        return true;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return LoadText(buffer.str(), displayName, error);
}

bool LayerNames::LoadText(std::string_view text, const std::string& displayName, std::string& error)
{
    byName_.clear();
    source_ = displayName;
    problem_.clear();
    // Reset before parsing: after a failed load every layer meets every other.
    std::fill(std::begin(meets_), std::end(meets_), ~0u);

    ReadContext read(displayName, ReadMode::Strict);
    nlohmann::json json;
    std::map<std::string, int, std::less<>> byName;
    // Views of the keys in the local map, whose nodes stay put as more are inserted. Empty names
    // are refused below, so an empty view means the number is still free.
    std::string_view namedAs[kLayerCount];
    if (ParseJson(text, json, read))
    {
        if (!json.is_object() || !json.contains("layers"))
        {
            read.Fail("expected {\"layers\": {\"Name\": number, ...}}");
        }
        else
        {
            for (const auto& [key, value] : json.items())
            {
                if (key != "layers" && key != "meets")
                {
                    auto scope = read.Enter(key);
                    read.Fail("unknown field \"" + key + "\"");
                }
            }
            auto scope = read.Enter("layers");
            const nlohmann::json& layers = json["layers"];
            if (!layers.is_object())
            {
                read.Fail("expected an object of layer names and numbers");
            }
            else
            {
                for (const auto& [name, value] : layers.items())
                {
                    auto item = read.Enter(name);
                    if (name.empty())
                    {
                        read.Fail("a layer name cannot be empty");
                        continue;
                    }
                    int layer = 0;
                    if (!ReadLayer(value, layer, nullptr, read))
                    {
                        continue;
                    }
                    // For {"A": 3, "B": 3}, A takes 3 and B is refused with a message naming A.
                    if (!namedAs[layer].empty())
                    {
                        read.Fail("layer " + std::to_string(layer) + " is already named \"" +
                                  std::string(namedAs[layer]) + "\"");
                        continue;
                    }
                    auto [it, added] = byName.emplace(name, layer);
                    namedAs[layer] = it->first;
                }
            }
        }
    }
    uint32_t meets[kLayerCount];
    std::fill(std::begin(meets), std::end(meets), ~0u);
    // Read only when the names are all good, since the entries are resolved against them and would
    // otherwise add follow-on errors.
    if (read.Ok() && json.contains("meets"))
    {
        ReadMeets(json["meets"], byName, meets, read);
    }
    if (!read.Ok())
    {
        error = read.ErrorText();
        problem_ = error;
        return false;
    }
    byName_ = std::move(byName);
    std::copy(std::begin(meets), std::end(meets), std::begin(meets_));
    return true;
}

// Works in two passes: first what each layer lets in by its own list, then the pairs that both
// sides allow. The second pass is what makes the result symmetric.
void LayerNames::ReadMeets(const nlohmann::json& json, const std::map<std::string, int, std::less<>>& byName,
                           uint32_t (&meets)[kLayerCount], ReadContext& read)
{
    auto scope = read.Enter("meets");
    if (!json.is_object())
    {
        read.Fail("expected an object of layer names and the lists of layers they meet");
        return;
    }
    // What each listed layer lets in; unlisted layers let in everything.
    uint32_t allows[kLayerCount];
    std::fill(std::begin(allows), std::end(allows), ~0u);
    // Looks names up in the map being built, because byName_ is still empty at this point.
    auto resolve = [&byName, &read](const nlohmann::json& value, int& layer)
    {
        if (value.is_string())
        {
            auto it = byName.find(value.get<std::string>());
            if (it == byName.end())
            {
                read.Fail("unknown layer \"" + value.get<std::string>() + "\" (not in \"layers\")");
                return false;
            }
            layer = it->second;
            return true;
        }
        return ReadLayer(value, layer, nullptr, read);
    };
    for (const auto& [name, list] : json.items())
    {
        auto item = read.Enter(name);
        int layer = 0;
        // Keys are always strings, so a layer is listed by name only: the key "8" is looked up as
        // a name, not as number 8. Inside the lists both forms work.
        if (!resolve(nlohmann::json(name), layer))
        {
            continue;
        }
        if (!list.is_array())
        {
            read.Fail("expected a list of the layers it meets");
            continue;
        }
        // Starts from nothing, so an empty list means the layer meets no layer, itself included.
        uint32_t allowed = 0;
        for (size_t k = 0; k < list.size(); ++k)
        {
            auto at = read.Enter(k);
            int other = 0;
            if (resolve(list[k], other))
            {
                allowed |= 1u << other;
            }
        }
        allows[layer] = allowed;
    }
    for (int a = 0; a < kLayerCount; ++a)
    {
        uint32_t mask = 0;
        for (int b = 0; b < kLayerCount; ++b)
        {
            // Say layer 9 lists only 4, and 4 is unlisted. allows[9] is 0x10 and allows[4] has all
            // bits, so 4 and 9 keep each other. Layer 5 allows 9, but bit 5 of allows[9] is clear,
            // so the pair is dropped from both masks.
            if (((allows[a] >> b) & 1u) && ((allows[b] >> a) & 1u))
            {
                mask |= 1u << b;
            }
        }
        meets[a] = mask;
    }
}

std::optional<int> LayerNames::Find(std::string_view name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? std::nullopt : std::optional<int>(it->second);
}

// Searches the whole table, as it is keyed by name. The view points into a key and is good only
// until the next load.
std::string_view LayerNames::NameOf(int layer) const
{
    for (const auto& [name, number] : byName_)
    {
        if (number == layer)
        {
            return name;
        }
    }
    return {};
}

std::string LayerNames::Describe() const
{
    // Checked first, because a failed load also leaves the table empty and the reason says more.
    if (!problem_.empty())
    {
        return problem_;
    }
    if (byName_.empty())
    {
        return source_ + " names no layers";
    }
    std::string names;
    for (const auto& [name, number] : byName_)
    {
        names += (names.empty() ? "" : ", ") + name;
    }
    return source_ + " names " + names;
}

// Leaves `layer` untouched on failure. A string given without a name table falls through to the
// number check and is refused there.
bool ReadLayer(const nlohmann::json& json, int& layer, const LayerNames* names, ReadContext& context)
{
    if (json.is_string() && names)
    {
        const std::string name = json.get<std::string>();
        if (std::optional<int> found = names->Find(name))
        {
            layer = *found;
            return true;
        }
        context.Fail("unknown layer \"" + name + "\" (" + names->Describe() + ")");
        return false;
    }
    std::int64_t number = 0;
    // The range is checked in 64 bits, before the cast, so 4294967296 is refused instead of being
    // narrowed to 0.
    if (!json.is_number() || !detail::JsonWholeNumber(json, number) || number < 0 ||
        number >= LayerNames::kLayerCount)
    {
        context.Fail(names ? "expected a layer: a number from 0 to 31 or a layer name"
                           : "expected a layer number from 0 to 31");
        return false;
    }
    layer = static_cast<int>(number);
    return true;
}

} // namespace engine
