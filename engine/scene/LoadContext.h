#pragma once
// What a field reader needs while a scene, template or data file is read:
// the JSON position for errors, the asset store for templates and data assets,
// and the list of object references to resolve once the whole file is built.
#include "engine/serial/ReadContext.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine
{

class AssetStore;
class SceneObject;
class Component;
struct LifeAnchor;

class LoadContext
{
public:
    LoadContext(ReadContext& json, AssetStore* assets, bool objectReferencesAllowed)
        : json_(json), assets_(assets), objectReferencesAllowed_(objectReferencesAllowed)
    {
    }

    ReadContext& Json() { return json_; }
    AssetStore* Assets() { return assets_; }
    bool ObjectReferencesAllowed() const { return objectReferencesAllowed_; }

    // Resolves `objectPath` once every object of the file exists. `apply`
    // returns an error message, or an empty string when the reference fits.
    using Apply = std::function<std::string(SceneObject& target)>;
    void DeferObjectReference(std::string objectPath, Apply apply)
    {
        fixups_.push_back({json_.Path(), std::move(objectPath), std::move(apply)});
    }

    struct Fixup
    {
        std::string jsonPath;
        std::string objectPath;
        Apply apply;
    };
    std::vector<Fixup>& Fixups() { return fixups_; }

private:
    ReadContext& json_;
    AssetStore* assets_;
    bool objectReferencesAllowed_;
    std::vector<Fixup> fixups_;
};

// Where each original of a copied tree went, for pointing references inside
// a template at the matching parts of each copy.
struct CloneMap
{
    std::unordered_map<const LifeAnchor*, SceneObject*> objects;
    std::unordered_map<const LifeAnchor*, Component*> components;
};

} // namespace engine
