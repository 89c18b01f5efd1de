/*
 * Turns JSON text into a list of pictures with an index by id, and answers lookups in it. LoadFile
 * reads the bytes and hands them to LoadText, which decodes each entry through the field tables,
 * applies the rules those tables don't hold, and gathers the problems in one ReadContext. Results
 * grow in local containers and reach the members only when the whole text passes, so a catalog is
 * either complete or empty. Find, and Resolve for a known id, return places inside pictures_, so a
 * later load invalidates them.
 */
#include "engine/ui/PictureCatalog.h"

#include "engine/core/Log.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/RecordCodec.h"

#include <cmath>
#include <fstream>
#include <sstream>

// The strings are the file format's keys, so renaming one stops it matching existing picture
// files. The table is built on first use and shared afterwards.
template <> struct engine::RecordFields<engine::PictureLayer>
{
    static const RecordCodec<PictureLayer>& Get()
    {
        static const auto codec = RecordCodec<PictureLayer>()
                                      .Field("shape", &PictureLayer::shape)
                                      .Field("color", &PictureLayer::color)
                                      .Field("center", &PictureLayer::center)
                                      .Field("size", &PictureLayer::size)
                                      .Field("rotation", &PictureLayer::rotation)
                                      .Field("cornerRadius", &PictureLayer::cornerRadius)
                                      .Field("thickness", &PictureLayer::thickness);
        return codec;
    }
};

// This and the specialisation above must stand before LoadText's ReadJson call: C++ wants a
// specialisation declared before the first use that would instantiate it.
template <> struct engine::RecordFields<engine::PictureInfo>
{
    static const RecordCodec<PictureInfo>& Get()
    {
        static const auto codec = RecordCodec<PictureInfo>()
                                      .Field("id", &PictureInfo::id)
                                      .Field("shape", &PictureInfo::shape)
                                      .Field("color", &PictureInfo::color)
                                      .Field("cornerRadius", &PictureInfo::cornerRadius)
                                      .Field("size", &PictureInfo::size)
                                      .Field("layers", &PictureInfo::layers);
        return codec;
    }
};

namespace engine
{
namespace
{

// The error text in CheckSize spells this limit out as 4096, so the two must change together.
constexpr float kLargestPicture = 4096.0f;

// A render target needs a size it can be allocated at; nothing else has one.
bool CheckSize(const nlohmann::json& entry, const PictureInfo& info, ReadContext& read)
{
    const bool target = info.shape == PictureShape::RenderTarget;
    // Presence is read from the JSON itself, because info.size holds a value whether or not the
    // key was given.
    if (!entry.contains("size"))
    {
        if (target)
        {
            read.Fail("a renderTarget picture needs a \"size\"");
        }
        return !target;
    }
    // Failures from here on carry "size" in their path; the missing-key failure above names the
    // picture, as there is no such field to point at.
    auto scope = read.Enter("size");
    if (!target)
    {
        read.Fail("only a renderTarget picture has a size");
        return false;
    }
    for (float side : {info.size.x, info.size.y})
    {
        // The floor test turns away 64.5, and also NaN, which slips through both comparisons but
        // is unequal to everything, itself included. PixelSize() can then convert without losing a
        // fraction.
        if (side < 1.0f || side > kLargestPicture || side != std::floor(side))
        {
            read.Fail("expected two whole numbers of pixels from 1 to 4096");
            return false;
        }
    }
    return true;
}

// A layered picture is a list of flat shapes, each placed inside the picture's rectangle; nothing
// else has layers.
bool CheckLayers(const nlohmann::json& entry, const PictureInfo& info, ReadContext& read)
{
    const bool layered = info.shape == PictureShape::Layered;
    if (!entry.contains("layers"))
    {
        if (layered)
        {
            read.Fail("a layered picture needs \"layers\"");
        }
        return !layered;
    }
    auto scope = read.Enter("layers");
    if (!layered)
    {
        read.Fail("only a layered picture has layers");
        return false;
    }
    if (info.layers.empty())
    {
        read.Fail("expected at least one layer");
        return false;
    }
    // A bad layer doesn't end the loop, so one load reports the faults of the layers after it too.
    bool ok = true;
    for (size_t i = 0; i < info.layers.size(); ++i)
    {
        auto item = read.Enter(i);
        const PictureLayer& layer = info.layers[i];
        if (layer.shape == PictureShape::RenderTarget || layer.shape == PictureShape::Layered)
        {
            auto shapeScope = read.Enter("shape");
            read.Fail("a layer is a flat shape, not a renderTarget or layered picture");
            ok = false;
        }
        // Written as a negated range test so that NaN, which fails every comparison here, is
        // rejected. A size above 1 is allowed, so a layer may be larger than its picture.
        if (!(layer.size.x > 0.0f && layer.size.y > 0.0f && layer.size.x <= 4.0f && layer.size.y <= 4.0f))
        {
            auto sizeScope = read.Enter("size");
            read.Fail("expected two fractions of the picture above 0 and at most 4");
            ok = false;
        }
        // The centre has no range, only finiteness: a layer centred outside the picture is
        // accepted.
        if (!std::isfinite(layer.center.x) || !std::isfinite(layer.center.y) ||
            !std::isfinite(layer.rotation))
        {
            read.Fail("expected finite numbers");
            ok = false;
        }
    }
    return ok;
}

} // namespace

bool PictureCatalog::LoadFile(const std::filesystem::path& file, const std::string& displayName,
                              std::string& error)
{
    // Binary mode hands the parser the file's bytes without line-ending translation.
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        // LoadText isn't reached on this path, so the old pictures are dropped here to keep the
        // rule that a failed load leaves the catalog empty.
        pictures_.clear();
        byId_.clear();
        source_ = displayName;
        error = displayName + ": /: file not found";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return LoadText(buffer.str(), displayName, error);
}

bool PictureCatalog::LoadText(std::string_view text, const std::string& displayName, std::string& error)
{
    // Emptied before parsing, so each failing return below leaves no old pictures behind. Clearing
    // reported_ lets an id that is still unknown after a reload be logged again.
    pictures_.clear();
    byId_.clear();
    reported_.clear();
    source_ = displayName;

    ReadContext read(displayName, ReadMode::Strict);
    nlohmann::json json;
    std::vector<PictureInfo> pictures;
    std::unordered_map<std::string, size_t> byId;
    if (ParseJson(text, json, read))
    {
        if (!json.is_object() || !json.contains("pictures"))
        {
            read.Fail("expected {\"pictures\": [...]}");
        }
        else
        {
            // Unknown keys are reported without stopping, so the pictures are still checked in the
            // same load.
            for (const auto& [key, value] : json.items())
            {
                if (key != "pictures")
                {
                    auto scope = read.Enter(key);
                    read.Fail("unknown field \"" + key + "\"");
                }
            }
            auto scope = read.Enter("pictures");
            const nlohmann::json& list = json["pictures"];
            if (!list.is_array())
            {
                read.Fail("expected an array");
            }
            else
            {
                // A faulty entry is skipped with continue, and the loop goes on to gather later
                // faults. The failure stays in read, so the load as a whole is still refused at
                // the end.
                for (size_t i = 0; i < list.size(); ++i)
                {
                    auto item = read.Enter(i);
                    PictureInfo info;
                    if (!ReadJson(list[i], info, read))
                    {
                        continue;
                    }
                    bool complete = true;
                    // Without this check an entry with no "shape" would pass as a rectangle, the
                    // member's default.
                    for (const char* required : {"id", "shape"})
                    {
                        if (!list[i].contains(required))
                        {
                            read.Fail(std::string("missing \"") + required + "\"");
                            complete = false;
                        }
                    }
                    if (!complete)
                    {
                        continue;
                    }
                    if (info.id.empty())
                    {
                        auto idScope = read.Enter("id");
                        read.Fail("an id cannot be empty");
                        continue;
                    }
                    // Run and stored before CheckLayers so that both checks report; joined
                    // directly with ||, a failure of the first would skip the second.
                    const bool sized = CheckSize(list[i], info, read);
                    if (!CheckLayers(list[i], info, read) || !sized)
                    {
                        continue;
                    }
                    // The index stored is the place the push_back below will fill, so nothing may
                    // be added to pictures in between. The id must also be copied into the map
                    // before info is moved away.
                    if (auto [it, added] = byId.emplace(info.id, pictures.size()); !added)
                    {
                        auto idScope = read.Enter("id");
                        read.Fail("picture \"" + info.id + "\" is already listed at /pictures/" +
                                  std::to_string(it->second));
                        continue;
                    }
                    pictures.push_back(std::move(info));
                }
            }
        }
    }
    if (!read.Ok())
    {
        error = read.ErrorText();
        return false;
    }
    // Both move together, as the indices in byId_ mean positions in this very list.
    pictures_ = std::move(pictures);
    byId_ = std::move(byId);
    return true;
}

const PictureInfo* PictureCatalog::Find(std::string_view id) const
{
    auto it = byId_.find(std::string(id));
    return it == byId_.end() ? nullptr : &pictures_[it->second];
}

const PictureInfo& PictureCatalog::Resolve(std::string_view id)
{
    // Shared by every fallback: a white Rect with an empty id. Being static, it stays valid after
    // the call and across loads.
    static const PictureInfo plain{};
    if (id.empty())
    {
        return plain;
    }
    if (const PictureInfo* info = Find(id))
    {
        return *info;
    }
    // An image may ask for the same id again and again; the set keeps that to one log line until
    // the next LoadText.
    if (!reported_.contains(id))
    {
        reported_.emplace(id);
        Log::Format("Unknown picture \"{}\" (not listed in {}); drawing a plain rectangle", id, source_);
    }
    return plain;
}

} // namespace engine
