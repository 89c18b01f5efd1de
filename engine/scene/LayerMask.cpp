/*
 * Converts layer masks to and from JSON. Reading collects the listed layers in a scratch mask and
 * assigns the caller's value only once the whole entry has proved good, so a failed read leaves
 * the old mask in place. Problems are noted in the context's reader, which tracks the JSON
 * position. Writing counts the set bits to choose between the plain list and the "except" form.
 */
#include "engine/scene/LayerMask.h"

#include "engine/scene/AssetStore.h"
#include "engine/scene/LayerNames.h"

#include <bit>

namespace engine
{
namespace
{

// Reads a list of layers into `mask`; false (with the errors noted) if any entry is bad.
bool ReadLayerList(const nlohmann::json& json, LayerMask& mask, const LayerNames* names, ReadContext& read)
{
    if (!json.is_array())
    {
        read.Fail("expected a list of layers");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < json.size(); ++i)
    {
        // A bad entry does not stop the loop, so one read reports all the bad layers in the list.
        auto item = read.Enter(i);
        int layer = 0;
        if (ReadLayer(json[i], layer, names, read))
        {
            mask = mask.With(layer);
        }
        else
        {
            ok = false;
        }
    }
    return ok;
}

} // namespace

void FieldTraits<LayerMask>::Read(const nlohmann::json& json, LayerMask& value, LoadContext& context)
{
    ReadContext& read = context.Json();
    // Without an asset store there is no name table, and only numbers are accepted.
    const LayerNames* names = context.Assets() ? &context.Assets()->Layers() : nullptr;
    if (json.is_array())
    {
        LayerMask mask = LayerMask::Nothing();
        if (ReadLayerList(json, mask, names, read))
        {
            value = mask;
        }
        return;
    }
    if (!json.is_object() || !json.contains("except"))
    {
        read.Fail("expected a list of layers, or {\"except\": [layers]}");
        return;
    }
    bool ok = true;
    for (const auto& [key, entry] : json.items())
    {
        if (key != "except")
        {
            auto scope = read.Enter(key);
            read.Fail("unknown field \"" + key + "\"");
            ok = false;
        }
    }
    auto scope = read.Enter("except");
    LayerMask left = LayerMask::Nothing();
    // The list is read before `ok` is tested, so its errors are reported even after an unknown
    // field.
    if (ReadLayerList(json["except"], left, names, read) && ok)
    {
        value = LayerMask::Everything();
        for (int layer = 0; layer < LayerNames::kLayerCount; ++layer)
        {
            if (left.Contains(layer))
            {
                value = value.Without(layer);
            }
        }
    }
}

void FieldTraits<LayerMask>::Write(nlohmann::ordered_json& out, const LayerMask& value)
{
    // With 16 layers or fewer the members are listed; with 17 the 15 left out are, and a full mask
    // becomes {"except": []}.
    const bool listLeftOut = std::popcount(value.Bits()) > LayerNames::kLayerCount / 2;
    nlohmann::ordered_json layers = nlohmann::ordered_json::array();
    for (int layer = 0; layer < LayerNames::kLayerCount; ++layer)
    {
        if (value.Contains(layer) != listLeftOut)
        {
            layers.push_back(layer);
        }
    }
    out = listLeftOut ? nlohmann::ordered_json{{"except", std::move(layers)}} : std::move(layers);
}

} // namespace engine
