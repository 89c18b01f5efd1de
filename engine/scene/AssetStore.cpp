/*
 * Turns JSON files from the world's asset folder into staged scene objects, cached templates and
 * cached data assets. A file goes through ReadFileJson, then BuildObject walks it recursively and
 * hands component entries to ReadComponent, whose field readers can come back in through the two
 * free functions at the end to load further templates or data assets. References between objects
 * wait in the LoadContext until the whole tree exists, and ResolveReferences then settles them.
 * Faults are gathered in a ReadContext rather than thrown, so a result counts only after Ok() has
 * been checked. Templates and data assets stay in maps by name, failures included, and a loading
 * flag in each entry catches circular references.
 */
#include "engine/scene/AssetStore.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/serial/FindKey.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/ParsedFileCache.h"

#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

namespace engine
{

namespace
{
// Must stay in step with BuildObject: a key handled there but absent here is reported as unknown,
// and one listed here but not handled there is silently ignored.
const char* const kObjectKeys[] = {"name",  "tag",        "layer",    "active",  "position",
                                   "rotation", "scale", "components", "children", "template"};

bool IsObjectKey(std::string_view key)
{
    for (const char* k : kObjectKeys)
    {
        if (key == k)
        {
            return true;
        }
    }
    return false;
}

// Leaves `out` untouched on failure, so callers must look at the result before using the vector.
// The size is tested before the elements because indexing a const array out of range is undefined.
bool ReadVec3(const nlohmann::json& json, glm::vec3& out, ReadContext& context)
{
    if (!json.is_array() || json.size() != 3 || !json[0].is_number() || !json[1].is_number() || !json[2].is_number())
    {
        context.Fail("expected an array of 3 numbers");
        return false;
    }
    out = glm::vec3(json[0].get<float>(), json[1].get<float>(), json[2].get<float>());
    return true;
}
} // namespace

// The name becomes a single path element in front of ".json", so separators, drive colons and
// parent steps are refused: "Game" passes, while "ui/Menu", ".hidden", "a..b" and "C:x" do not.
// The empty test comes first because front() needs at least one character.
bool IsSafeAssetName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos)
    {
        return false;
    }
    for (char c : name)
    {
        if (c == '/' || c == '\\' || c == '\0' || c == ':')
        {
            return false;
        }
    }
    return true;
}

AssetStore::AssetStore(World& world, ObjectStaging& staging) : world_(world), staging_(staging) {}

AssetStore::~AssetStore() = default;

std::string AssetStore::DisplayName(const std::filesystem::path& file) const
{
    std::error_code ec;
    auto relative = std::filesystem::relative(file, world_.AssetDir(), ec);
    // A file outside the asset folder has a relative path that begins with "..", which would
    // mislead in a message, so the path is then shown as it was given.
    if (ec || relative.empty() || relative.native().starts_with(".."))
    {
        return file.string();
    }
    return relative.generic_string();
}

// Reads the text from disk on every call and saves only the parsing, so an edited file is noticed.
// The document handed out is shared with the cache and therefore const. On failure `error` is set
// and `out` holds no document from this call.
bool AssetStore::ReadFileJson(const std::filesystem::path& file, std::shared_ptr<const nlohmann::json>& out,
                              std::string& error) const
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = DisplayName(file) + ": /: file not found";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = std::move(buffer).str();
    // Normalising is purely textual and lets different spellings of one path, such as "a/./b.json"
    // and "a/b.json", share a cache entry.
    const std::string key = file.lexically_normal().string();
    if ((out = ParsedFileCache::Find(key, text)))
    {
        return true;
    }
    auto json = std::make_shared<nlohmann::json>();
    ReadContext read(DisplayName(file), ReadMode::Strict);
    if (!ParseJson(text, *json, read))
    {
        error = read.ErrorText();
        return false;
    }
    // Has to come before the next line, which moves both the text and the document pointer away.
    out = json;
    ParsedFileCache::Keep(key, std::move(text), std::move(json));
    return true;
}

LoadResult AssetStore::BuildScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>>& staged)
{
    if (!IsSafeAssetName(name))
    {
        return {false, "scenes: invalid scene name \"" + name + "\""};
    }
    return BuildFile(world_.AssetDir() / "scenes" / (name + ".json"), staged);
}

// Keeps going after a fault so the rest of the file is still checked, and decides only at the end.
// Once the file has parsed, any fault empties the whole of `staged`, including entries the caller
// had already put in it.
LoadResult AssetStore::BuildFile(const std::filesystem::path& file, std::vector<std::unique_ptr<SceneObject>>& staged)
{
    std::shared_ptr<const nlohmann::json> parsed;
    std::string error;
    if (!ReadFileJson(file, parsed, error))
    {
        return {false, error};
    }
    // This reference, and the entries passed down from it, live as long as `parsed` holds the
    // document.
    const nlohmann::json& json = *parsed;
    ReadContext read(DisplayName(file), ReadMode::Strict);
    LoadContext context(read, this, true);
    std::vector<SceneObject*> roots;
    if (!json.is_object())
    {
        read.Fail("expected an object");
    }
    else
    {
        for (const auto& [key, value] : json.items())
        {
            if (key != "objects")
            {
                auto scope = read.Enter(key);
                read.Fail("unknown field \"" + key + "\"");
            }
        }
        auto scope = read.Enter("objects");
        // Indexing a const json object with a missing key is undefined in nlohmann, hence the
        // contains() test first.
        const nlohmann::json* objects = json.contains("objects") ? &json["objects"] : nullptr;
        if (!objects || !objects->is_array())
        {
            read.Fail("expected an array");
        }
        else
        {
            for (size_t i = 0; i < objects->size(); ++i)
            {
                auto item = read.Enter(i);
                if (SceneObject* root = BuildObject((*objects)[i], nullptr, staged, context, nullptr))
                {
                    // Only top-level objects go in here, since the first part of a reference path
                    // is matched against root names.
                    roots.push_back(root);
                }
            }
        }
    }
    // Runs after the last object is built, so a reference may point to something further down the
    // file. It is skipped after a fault because an object that failed to build would bring
    // misleading "no object at path" messages with it.
    if (read.Ok())
    {
        ResolveReferences(context, roots);
    }
    // Checked a second time because resolving references can record faults of its own.
    if (!read.Ok())
    {
        staged.clear(); // never went live: no hooks ran, nothing to tell
        return {false, read.ErrorText()};
    }
    return {true, {}};
}

// Appends the object to `staged`, which owns it, before building its children; that gives the
// pre-order and lets children read finished parent values. Null comes back only for an entry that
// is not an object or a template copy that cannot be made. Other faults still return the object,
// so the caller must check the ReadContext. `selfTemplate` is given only for the root of a
// template file.
SceneObject* AssetStore::BuildObject(const nlohmann::json& entry, SceneObject* parent,
                                     std::vector<std::unique_ptr<SceneObject>>& staged, LoadContext& context,
                                     TemplateEntry* selfTemplate)
{
    ReadContext& read = context.Json();
    if (!entry.is_object())
    {
        read.Fail("expected an object");
        return nullptr;
    }
    for (const auto& [key, value] : entry.items())
    {
        if (!IsObjectKey(key))
        {
            auto scope = read.Enter(key);
            read.Fail("unknown field \"" + key + "\"");
        }
    }

    SceneObject* object = nullptr;
    const bool isCopy = entry.contains("template");
    size_t copyFirst = staged.size();
    if (isCopy)
    {
        auto scope = read.Enter("template");
        if (!entry["template"].is_string())
        {
            read.Fail("expected a text");
            return nullptr;
        }
        // The components and children of a copy come from the template; the entry can override
        // only the root's own values, such as name, layer or position.
        for (const char* forbidden : {"components", "children"})
        {
            if (entry.contains(forbidden))
            {
                read.Fail(std::string("a template copy cannot declare \"") + forbidden + "\"");
                return nullptr;
            }
        }
        Ref<SceneObject> templ = TemplateForField(context, entry["template"].get<std::string>(), true);
        // TemplateForField has already recorded the reason in this same context.
        if (!templ)
        {
            return nullptr;
        }
        CloneMap map;
        // Marks where the copy begins in `staged`: with 3 objects already there and a template of
        // 2, the copy takes slots 3 and 4. The layer step below relies on this to touch nothing
        // staged earlier.
        copyFirst = staged.size();
        object = &staging_.CopyTree(*templ, map, staged);
        staging_.RemapCopies(staged, copyFirst, map);
    }
    else
    {
        std::string name = "Object";
        if (entry.contains("name"))
        {
            auto scope = read.Enter("name");
            JsonTraits<std::string>::Read(entry["name"], name, read);
        }
        staged.push_back(staging_.NewStagedObject(name));
        // The raw pointer survives later growth of `staged`, because the vector moves the owning
        // pointers and not the objects.
        object = staged.back().get();
    }
    // Set before any component is read, since TemplateForField hands out this root when a field
    // names a template that is still loading.
    if (selfTemplate && !selfTemplate->root)
    {
        selfTemplate->root = object; // a template may name itself in its own fields
    }
    if (parent)
    {
        // Both ends of the link are set by hand before Moved(), so the transform already has its
        // parent when that call is made.
        object->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object->transform_);
        object->transform_.Moved();
    }

    // Applies to copies only: a plain object was given its name on creation, while a copy keeps
    // the name of the template's root unless the entry states another.
    if (entry.contains("name") && entry.contains("template"))
    {
        auto scope = read.Enter("name");
        std::string name;
        if (JsonTraits<std::string>::Read(entry["name"], name, read))
        {
            object->SetName(name);
        }
    }
    if (entry.contains("tag"))
    {
        auto scope = read.Enter("tag");
        std::string tag;
        if (JsonTraits<std::string>::Read(entry["tag"], tag, read))
        {
            object->SetTag(tag);
        }
    }
    // A layer carries down to what sits below and says nothing of its own: a child
    // without "layer" is on its parent's, and a copy moved to another layer takes
    // along every part of it that was on its root's layer.
    if (entry.contains("layer"))
    {
        auto scope = read.Enter("layer");
        // Saved before anything changes, because the loop below overwrites the root's own layer on
        // its way and must go on comparing with the old one.
        const int was = object->layer_;
        int layer = was;
        if (ReadLayer(entry["layer"], layer, &Layers(), read) && isCopy)
        {
            // For a copy whose parts are on layers 0, 0 and 3 with the root on 0, a "layer" of 5
            // gives 5, 5 and 3.
            for (size_t i = copyFirst; i < staged.size(); ++i)
            {
                if (staged[i]->layer_ == was)
                {
                    staged[i]->layer_ = layer;
                }
            }
        }
        object->layer_ = layer;
    }
    else if (parent && !isCopy)
    {
        // The parent's layer is already final here, since children are built last, so a value set
        // at the top reaches grandchildren one level at a time. A copy without "layer" keeps the
        // layers of its template.
        object->layer_ = parent->layer_;
    }
    if (entry.contains("active"))
    {
        auto scope = read.Enter("active");
        JsonTraits<bool>::Read(entry["active"], object->activeSelf_, read);
        object->activeInHierarchy_ = object->activeSelf_;
    }
    Transform& transform = object->GetTransform();
    if (entry.contains("position"))
    {
        auto scope = read.Enter("position");
        glm::vec3 p;
        if (ReadVec3(entry["position"], p, read))
        {
            transform.SetLocalPosition(p);
        }
    }
    if (entry.contains("rotation"))
    {
        auto scope = read.Enter("rotation");
        const nlohmann::json& r = entry["rotation"];
        // Four numbers are a quaternion and three are Euler angles. Four elements that are not all
        // numbers fall through to the Euler branch and are reported there as not being 3 numbers.
        if (r.is_array() && r.size() == 4 && std::all_of(r.begin(), r.end(), [](auto& v) { return v.is_number(); }))
        {
            // The file stores x, y, z, w but the glm constructor takes w first, so [0, 0, 0, 1] is
            // no rotation. The values are used as written, without normalising them here.
            transform.SetLocalRotation(glm::quat(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
        }
        else
        {
            glm::vec3 euler;
            if (ReadVec3(r, euler, read))
            {
                // Degrees about X, Y, Z, applied Z then X then Y: yaw last, as designers think of a heading.
                const glm::vec3 rad = glm::radians(euler);
                // In a quaternion product the right-hand factor acts first. With [90, 90, 0] the X
                // turn takes +Z to -Y, and the Y turn then leaves it there.
                transform.SetLocalRotation(glm::angleAxis(rad.y, glm::vec3(0, 1, 0)) *
                                           glm::angleAxis(rad.x, glm::vec3(1, 0, 0)) *
                                           glm::angleAxis(rad.z, glm::vec3(0, 0, 1)));
            }
        }
    }
    if (entry.contains("scale"))
    {
        auto scope = read.Enter("scale");
        glm::vec3 s;
        if (ReadVec3(entry["scale"], s, read))
        {
            transform.SetLocalScale(s);
        }
    }
    if (entry.contains("components"))
    {
        auto scope = read.Enter("components");
        const nlohmann::json& components = entry["components"];
        if (!components.is_array())
        {
            read.Fail("expected an array");
        }
        else
        {
            for (size_t i = 0; i < components.size(); ++i)
            {
                auto item = read.Enter(i);
                ReadComponent(components[i], *object, context);
            }
        }
    }
    if (entry.contains("children"))
    {
        auto scope = read.Enter("children");
        const nlohmann::json& children = entry["children"];
        if (!children.is_array())
        {
            read.Fail("expected an array");
        }
        else
        {
            for (size_t i = 0; i < children.size(); ++i)
            {
                auto item = read.Enter(i);
                // The result can be ignored: the child links itself to `object`, `staged` owns it,
                // and a null has already left a fault. Passing no template entry keeps a child
                // from being taken for the template's root.
                BuildObject(children[i], object, staged, context, nullptr);
            }
        }
    }
    return object;
}

// Creates one component, attaches it and fills its fields from the remaining keys. A bad type
// stops before anything is created; a bad field is recorded and the other fields are still read.
void AssetStore::ReadComponent(const nlohmann::json& entry, SceneObject& object, LoadContext& context)
{
    ReadContext& read = context.Json();
    if (!entry.is_object())
    {
        read.Fail("expected an object");
        return;
    }
    if (!entry.contains("type") || !entry["type"].is_string())
    {
        read.Fail("a component needs a \"type\" text");
        return;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = TypeRegistry::Global().Find(typeName);
    // Data asset types share the registry with components, so they have to be turned away here.
    if (!type || type->isDataAsset)
    {
        auto scope = read.Enter("type");
        read.Fail("unknown component type \"" + typeName + "\"");
        return;
    }
    if (!type->create)
    {
        auto scope = read.Enter("type");
        read.Fail("component type \"" + typeName + "\" is abstract: place a type derived from it");
        return;
    }
    std::unique_ptr<Component> component = TypeRegistry::Global().CreateComponent(*type);
    // Stays valid after the move below, which transfers ownership without moving the component
    // itself.
    Component& c = *component;
    // The owner is set and the component attached before the first field is read, so Object()
    // already works while the readers run.
    c.object_ = &object;
    object.components_.push_back(std::move(component));
    // By default nlohmann objects iterate in sorted key order, so fields are set alphabetically
    // and not in the order of the file. No field reader may count on another field having been
    // written first.
    for (const auto& [key, value] : entry.items())
    {
        if (key == "type")
        {
            continue;
        }
        auto scope = read.Enter(key);
        // Belongs to the Component base and is caught before the field lookup, so a type's own
        // field with this name would not be reached.
        if (key == "enabled")
        {
            JsonTraits<bool>::Read(value, c.enabled_, read);
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field)
        {
            read.Fail("unknown field \"" + key + "\" of " + typeName);
            continue;
        }
        field->read(c, value, context);
    }
}

// Turns each stored path into an object and hands it to the fix-up, which answers with an empty
// text on success. The path starts with a root's name: "Level/Door/Handle" looks for the root
// "Level", then asks it for "Door/Handle".
void AssetStore::ResolveReferences(LoadContext& context, const std::vector<SceneObject*>& roots)
{
    for (auto& fixup : context.Fixups())
    {
        const std::string& path = fixup.objectPath;
        const size_t slash = path.find('/');
        // Without a slash, find() gives npos and this takes the whole path, so "Level" alone means
        // the root itself.
        const std::string first = path.substr(0, slash);
        SceneObject* target = nullptr;
        for (SceneObject* root : roots)
        {
            if (root->Name() == first)
            {
                target = slash == std::string::npos ? root : root->FindChild(std::string_view(path).substr(slash + 1));
                // Several roots may share a name, so the search goes on until one of them contains
                // the rest of the path.
                if (target)
                {
                    break;
                }
            }
        }
        std::string problem = target ? fixup.apply(*target) : "no object at path \"" + path + "\" in this file";
        if (!problem.empty())
        {
            // Reported at the field that held the reference.
            context.Json().FailAt(fixup.jsonPath, problem);
        }
    }
    context.Fixups().clear();
}

// The way in for code rather than for a field in a file, so it brings its own context to collect
// the message. `error` is written only on failure and may be null.
Ref<SceneObject> AssetStore::Template(const std::string& name, std::string* error)
{
    ReadContext read("templates", ReadMode::Strict);
    LoadContext context(read, this, true);
    Ref<SceneObject> root = TemplateForField(context, name);
    if (!root && error)
    {
        *error = read.ErrorText();
    }
    return root;
}

// An entry is either loading, failed or ready. A failure is remembered: later requests get a short
// message and the file is not tried again. Every empty result leaves a fault in `outer`, so
// callers need not add one.
Ref<SceneObject> AssetStore::TemplateForField(LoadContext& outer, const std::string& name, bool forCopy)
{
    if (!IsSafeAssetName(name))
    {
        outer.Json().Fail("invalid template name \"" + name + "\"");
        return {};
    }
    auto it = templates_.find(name);
    if (it != templates_.end())
    {
        TemplateEntry& entry = it->second;
        if (entry.loading)
        {
            // Loading means this template is being built further up the call stack. A field may
            // still point to its unfinished root, but a copy would be incomplete. The root can
            // also still be null, when the template's root is itself a copy being fetched, and
            // that fails too.
            if (entry.root && !forCopy)
            {
                return Ref<SceneObject>(*entry.root);
            }
            outer.Json().Fail("template \"" + name + "\" contains a copy of itself");
            return {};
        }
        if (!entry.error.empty())
        {
            outer.Json().Fail("template \"" + name + "\" failed to load");
            return {};
        }
        return Ref<SceneObject>(*entry.root);
    }

    // Entered before the file is read, so that a nested request finds it marked as loading instead
    // of recursing without end. References to unordered_map elements survive growth, so `entry`
    // can be passed down while nested templates add their own.
    TemplateEntry& entry = templates_[name];
    entry.loading = true;
    const std::filesystem::path file = world_.AssetDir() / "templates" / (name + ".json");
    std::shared_ptr<const nlohmann::json> parsed;
    std::string error;
    if (ReadFileJson(file, parsed, error))
    {
        const nlohmann::json& json = *parsed;
        // A separate context, so faults carry this file's name and paths and its references are
        // resolved apart from those of the file that asked.
        ReadContext read(DisplayName(file), ReadMode::Strict);
        LoadContext context(read, this, true);
        if (!json.is_object() || !json.contains("root"))
        {
            read.Fail("a template file holds one object under \"root\"");
        }
        else
        {
            for (const auto& [key, value] : json.items())
            {
                if (key != "root")
                {
                    auto scope = read.Enter(key);
                    read.Fail("unknown field \"" + key + "\"");
                }
            }
            auto scope = read.Enter("root");
            BuildObject(json["root"], nullptr, entry.objects, context, &entry);
        }
        if (read.Ok() && entry.root)
        {
            // The template's root is the only one offered, so paths in a template file start with
            // that root's name and cannot reach objects of the scene using it.
            ResolveReferences(context, {entry.root});
        }
        if (!read.Ok())
        {
            error = read.ErrorText();
        }
    }
    TemplateEntry& done = templates_[name]; // the map may have grown while nested templates loaded
    done.loading = false;
    if (!error.empty())
    {
        done.error = error;
        // `root` points into `objects`, so the two are always reset together.
        done.objects.clear();
        done.root = nullptr;
        outer.Json().Fail("template \"" + name + "\": " + error);
        return {};
    }
    // The root is set here: whenever BuildObject returns without one it has recorded a fault, and
    // that takes the branch above.
    return Ref<SceneObject>(*done.root);
}

std::shared_ptr<const DataAsset> AssetStore::Data(const std::string& name, std::string* error)
{
    ReadContext read("data", ReadMode::Strict);
    LoadContext context(read, this, false);
    auto asset = DataForField(context, name);
    if (!asset && error)
    {
        *error = read.ErrorText();
    }
    return asset;
}

// Works like TemplateForField, except that a circle is always refused, as no unfinished asset is
// handed out. If "a" names "b" and "b" names "a", the second request for "a" fails, which fails
// "b" and then "a", and both keep their error.
std::shared_ptr<const DataAsset> AssetStore::DataForField(LoadContext& outer, const std::string& name)
{
    if (!IsSafeAssetName(name))
    {
        outer.Json().Fail("invalid data asset name \"" + name + "\"");
        return {};
    }
    if (auto it = data_.find(name); it != data_.end())
    {
        if (it->second.loading)
        {
            outer.Json().Fail("data asset \"" + name + "\" refers to itself");
            return {};
        }
        if (!it->second.error.empty())
        {
            outer.Json().Fail("data asset \"" + name + "\" failed to load");
            return {};
        }
        return it->second.asset;
    }
    data_[name].loading = true;
    const std::filesystem::path file = world_.AssetDir() / "data" / (name + ".json");
    std::shared_ptr<const nlohmann::json> parsed;
    std::string error;
    std::shared_ptr<DataAsset> asset;
    if (ReadFileJson(file, parsed, error))
    {
        const nlohmann::json& json = *parsed;
        ReadContext read(DisplayName(file), ReadMode::Strict);
        LoadContext context(read, this, false);
        const ComponentType* type = nullptr;
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        {
            read.Fail("a data asset needs a \"type\" text");
        }
        else
        {
            const std::string typeName = json["type"].get<std::string>();
            type = TypeRegistry::Global().Find(typeName);
            if (!type || !type->isDataAsset)
            {
                auto scope = read.Enter("type");
                read.Fail("unknown data asset type \"" + typeName + "\"");
            }
            else if (!type->create)
            {
                auto scope = read.Enter("type");
                read.Fail("data asset type \"" + typeName + "\" is abstract: name a type derived from it");
            }
            else
            {
                std::unique_ptr<Serializable> made = type->create();
                // The cast is unchecked and relies on the isDataAsset test above. release() hands
                // the object over, so the shared pointer becomes its only owner.
                asset.reset(static_cast<DataAsset*>(made.release()));
                // Taken from the requested name, not from anything in the file, and set before the
                // fields are read.
                asset->assetName_ = name;
                for (const auto& [key, value] : json.items())
                {
                    if (key == "type")
                    {
                        continue;
                    }
                    auto scope = read.Enter(key);
                    const FieldInfo* field = type->FindField(key);
                    if (!field)
                    {
                        read.Fail("unknown field \"" + key + "\" of " + typeName);
                        continue;
                    }
                    field->read(*asset, value, context);
                }
            }
        }
        if (!read.Ok())
        {
            error = read.ErrorText();
        }
    }
    // Looked up afresh, as the field readers may have added entries for nested assets. The asset
    // is stored only once it is complete; on failure the local pointer drops it and the entry
    // keeps just the message.
    DataEntry& entry = data_[name];
    entry.loading = false;
    if (!error.empty())
    {
        entry.error = error;
        outer.Json().Fail("data asset \"" + name + "\": " + error);
        return {};
    }
    entry.asset = asset;
    return asset;
}

// Faults go to the log and not to the caller, who gets an empty list, the same as for a file that
// lists no scenes.
std::vector<std::string> AssetStore::LoadBuildList()
{
    const std::filesystem::path file = world_.AssetDir() / "scenes" / "build.json";
    std::shared_ptr<const nlohmann::json> parsed;
    std::string error;
    std::vector<std::string> list;
    if (!ReadFileJson(file, parsed, error))
    {
        Log::Write(error);
        return list;
    }
    const nlohmann::json& json = *parsed;
    ReadContext read(DisplayName(file), ReadMode::Strict);
    if (!json.is_object() || !json.contains("scenes"))
    {
        read.Fail("expected {\"scenes\": [names]}");
    }
    else
    {
        auto scope = read.Enter("scenes");
        JsonTraits<std::vector<std::string>>::Read(json["scenes"], list, read);
    }
    if (!read.Ok())
    {
        Log::Write(read.ErrorText());
        // Drops names read before the fault, so the caller never gets part of a list.
        list.clear();
    }
    return list;
}

const LayerNames& AssetStore::Layers()
{
    if (!layers_)
    {
        // Assigned before the file is read, so a failed load is logged once and not repeated;
        // later calls return the same object as it stands.
        layers_ = std::make_unique<LayerNames>();
        std::string error;
        if (!layers_->LoadFile(world_.AssetDir() / "layers.json", "layers.json", error))
        {
            Log::Write(error);
        }
    }
    return *layers_;
}

// Bridge from field readers to the store. The request is not for a copy, so a field may name a
// template that is still loading. A context without a store gives an empty handle and records no
// fault here.
Ref<SceneObject> LoadTemplateForField(LoadContext& context, const std::string& name)
{
    return context.Assets() ? context.Assets()->TemplateForField(context, name) : Ref<SceneObject>();
}

// The same bridge for data assets; without a store the result is null and no fault is recorded
// here.
std::shared_ptr<const DataAsset> LoadDataAssetForField(LoadContext& context, const std::string& name)
{
    return context.Assets() ? context.Assets()->DataForField(context, name) : nullptr;
}

} // namespace engine
