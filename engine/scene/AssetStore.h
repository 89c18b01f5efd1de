#pragma once
// Reads scene, template and data asset files into objects, and keeps the
// templates and data assets a World has loaded. Every fault in a file becomes
// a message naming the file and the JSON path; nothing half-built ever goes
// live: a scene is built aside and only adopted once the whole file is good.
#include "engine/scene/DataAsset.h"
#include "engine/scene/LayerNames.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectStaging.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

class AssetStore
{
public:
    // `staging` makes the objects a file describes; `world` gives the asset folder.
    AssetStore(World& world, ObjectStaging& staging);
    ~AssetStore();

    // Builds the objects of assets/scenes/<name>.json, not yet live, in pre-order.
    LoadResult BuildScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>>& staged);
    // Builds objects from any scene-format file (tests use their own files).
    LoadResult BuildFile(const std::filesystem::path& file, std::vector<std::unique_ptr<SceneObject>>& staged);

    // A template from assets/templates/<name>.json, loaded once. Empty on failure, with `error` set.
    Ref<SceneObject> Template(const std::string& name, std::string* error = nullptr);
    template <class T> TemplateRef<T> TemplateOf(const std::string& name, std::string* error = nullptr)
    {
        return TemplateRef<T>(Template(name, error));
    }
    // A data asset from assets/data/<name>.json, loaded once.
    std::shared_ptr<const DataAsset> Data(const std::string& name, std::string* error = nullptr);
    template <class T> AssetRef<T> DataOf(const std::string& name, std::string* error = nullptr)
    {
        return AssetRef<T>(std::dynamic_pointer_cast<const T>(Data(name, error)));
    }

    std::vector<std::string> LoadBuildList();
    // The layer names of assets/layers.json, read the first time they are asked for.
    const LayerNames& Layers();

    // Relative file name for messages: "scenes/Game.json".
    std::string DisplayName(const std::filesystem::path& file) const;

    // Called from field readers.
    // `forCopy`: the file places a copy of the template (as opposed to a field naming it),
    // which must not happen inside the template itself.
    Ref<SceneObject> TemplateForField(LoadContext& context, const std::string& name, bool forCopy = false);
    std::shared_ptr<const DataAsset> DataForField(LoadContext& context, const std::string& name);

private:
    struct TemplateEntry
    {
        std::vector<std::unique_ptr<SceneObject>> objects;
        SceneObject* root = nullptr;
        bool loading = false;
        std::string error;
    };
    struct DataEntry
    {
        std::shared_ptr<DataAsset> asset;
        bool loading = false;
        std::string error;
    };

    // The file's document, parsed once per process while its text stays the same.
    bool ReadFileJson(const std::filesystem::path& file, std::shared_ptr<const nlohmann::json>& out,
                      std::string& error) const;
    SceneObject* BuildObject(const nlohmann::json& entry, SceneObject* parent,
                             std::vector<std::unique_ptr<SceneObject>>& staged, LoadContext& context,
                             TemplateEntry* selfTemplate);
    void ReadComponent(const nlohmann::json& entry, SceneObject& object, LoadContext& context);
    void ResolveReferences(LoadContext& context, const std::vector<SceneObject*>& roots);

    World& world_;
    ObjectStaging& staging_;
    std::unordered_map<std::string, TemplateEntry> templates_;
    std::unordered_map<std::string, DataEntry> data_;
    std::unique_ptr<LayerNames> layers_;
};

bool IsSafeAssetName(std::string_view name);

} // namespace engine
