// Scene loads and dumps. A scene is built staged by the asset store first, so
// a file that fails to load leaves the running scene alone; only then are the
// old scenes unloaded (objects kept across loads excepted) and the new one
// adopted. Asynchronous loads wait for the end of the frame. The dump writes
// the tree with every registered field, for --dump-scene.
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine
{

// The list is fetched from the asset store on the first call and kept in buildList_, so later
// calls return the same list without loading it again.
const std::vector<std::string>& World::BuildList()
{
    if (!buildList_)
    {
        buildList_ = assets_->LoadBuildList();
    }
    return *buildList_;
}

// Gives the position of the first entry equal to the name, so a name listed twice resolves to its
// lower index. The result is -1 for a name that is not in the list.
int World::BuildIndexOf(std::string_view sceneName)
{
    const auto& list = BuildList();
    auto it = std::find(list.begin(), list.end(), sceneName);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// An empty return value is the failure signal both index-based loaders test for. The result is
// written only on failure.
std::string World::ResolveSceneName(int buildIndex, LoadResult& result)
{
    const auto& list = BuildList();
    // With three listed scenes, 0 to 2 pass while -1 and 3 are refused. The sign is tested before
    // the cast to an unsigned size.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size())
    {
        result.ok = false;
        result.error = "scenes/build.json: no scene at build index " + std::to_string(buildIndex);
        return {};
    }
    return list[static_cast<size_t>(buildIndex)];
}

LoadResult World::LoadScene(std::string_view name)
{
    LoadResult result;
    // A name outside the build list is not refused here: the load goes ahead with build index -1.
    // The name is copied first, so the load does not depend on the storage behind the caller's
    // view.
    PerformSceneLoad(std::string(name), BuildIndexOf(name), result);
    return result;
}

LoadResult World::LoadScene(int buildIndex)
{
    LoadResult result;
    std::string name = ResolveSceneName(buildIndex, result);
    if (name.empty())
    {
        Log::Write(result.error);
        return result;
    }
    // The requested index is passed on as it is. Looking it up again by name could give a lower
    // index when the list holds duplicates.
    PerformSceneLoad(name, buildIndex, result);
    return result;
}

// Only queues the request. The operation is shared between the caller and pendingLoads_, so either
// may let go of it first.
std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string_view name)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->buildIndex_ = BuildIndexOf(name);
    pendingLoads_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(int buildIndex)
{
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = ResolveSceneName(buildIndex, op->result_);
    op->buildIndex_ = buildIndex;
    if (op->name_.empty())
    {
        Log::Write(op->result_.error);
        // An operation with a bad index is never queued, so it is marked done here; otherwise a
        // caller waiting on it would wait forever.
        op->done_ = true;
        return op;
    }
    pendingLoads_.push_back(op);
    return op;
}

void World::UnloadScenes()
{
    for (auto& scene : scenes_)
    {
        if (scene.get() == keptScene_)
        {
            continue;
        }
        // Walks a copy, so the loop stays valid if destroying a root alters the scene's own list.
        auto roots = scene->roots_;
        for (SceneObject* root : roots)
        {
            DestroySubtree(*root);
        }
        scene->unloaded_.Cancel();
    }
    // Scene records stay until reclaim: destroyed objects still point at them.
    for (auto it = scenes_.begin(); it != scenes_.end();)
    {
        // erase returns the next element, so only the branch that keeps a scene advances the
        // iterator.
        if (it->get() != keptScene_)
        {
            // Moving the owning pointer leaves the Scene at its address, which keeps the pointers
            // held by destroyed objects valid.
            retiredScenes_.push_back(std::move(*it));
            it = scenes_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // The active scene may just have been retired. The pointer stays null until PerformSceneLoad
    // sets it to the new scene.
    activeScene_ = nullptr;
    anyDestroyed_ = true;
    TreeChanged();
}

void World::PerformSceneLoad(const std::string& name, int buildIndex, LoadResult& result)
{
    std::vector<std::unique_ptr<SceneObject>> staged;
    // This replaces the whole result, including anything the caller had put in it.
    result = assets_->BuildScene(name, staged);
    if (!result.ok)
    {
        Log::Write("Scene load failed: " + result.error);
        return;
    }
    // Must run before the new scene is inserted, because it retires everything in scenes_ except
    // keptScene_.
    UnloadScenes();
    // The new scene goes first so scene-wide lookups find its objects before kept ones.
    scenes_.insert(scenes_.begin(), std::make_unique<Scene>(name, buildIndex));
    activeScene_ = scenes_.front().get();
    TreeChanged();
    AdoptStaged(staged, nullptr, activeScene_);
}

std::string World::DumpScenes() const
{
    std::string out;
    // A std::function, because the lambda has to call itself for the children. Each object prints
    // its own line, then its components, then its subtree one level deeper.
    std::function<void(const SceneObject&, int)> dump = [&](const SceneObject& o, int depth) {
        // Returning here also leaves out everything below a destroyed object.
        if (o.destroyed_)
        {
            return;
        }
        // Two spaces per level: a root at depth 1 is indented by two, and its component lines by
        // four.
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + o.name_;
        if (o.tag_ != "Untagged")
        {
            out += " [tag " + o.tag_ + "]";
        }
        if (o.layer_ != 0)
        {
            // A layer without a name is shown by its number alone, as in [layer 9].
            const std::string_view layerName = assets_->Layers().NameOf(o.layer_);
            out += " [layer " + std::to_string(o.layer_) +
                   (layerName.empty() ? "" : " \"" + std::string(layerName) + "\"") + "]";
        }
        // Tests the object's own flag, so children of an inactive parent are not marked on that
        // account.
        if (!o.activeSelf_)
        {
            out += " (inactive)";
        }
        const glm::vec3 p = o.transform_.LocalPosition();
        out += fmt::format(" at ({}, {}, {})\n", p.x, p.y, p.z);
        for (const auto& c : o.components_)
        {
            if (c->destroyed_)
            {
                continue;
            }
            // The ordered JSON type keeps the fields in the order ForEachField visits them; the
            // plain one would sort them by name.
            nlohmann::ordered_json fields = nlohmann::ordered_json::object();
            std::string typeName = TypeNameForMessages(typeid(*c));
            // A component with no registered type is still listed, with {} for its fields.
            if (const ComponentType* type = c->type_)
            {
                type->ForEachField([&](const FieldInfo& field) {
                    nlohmann::ordered_json value;
                    field.write(*c, value);
                    fields[field.name] = std::move(value);
                });
            }
            out += std::string(static_cast<size_t>(depth) * 2 + 2, ' ') + "+ " + typeName +
                   (c->enabled_ ? "" : " (disabled)") + " " + fields.dump() + "\n";
        }
        for (Transform* child : o.transform_.Children())
        {
            dump(child->Object(), depth + 1);
        }
    };
    for (const auto& scene : scenes_)
    {
        out += "Scene " + scene->Name() + " (build index " + std::to_string(scene->BuildIndex()) + ")\n";
        for (SceneObject* root : scene->roots_)
        {
            dump(*root, 1);
        }
    }
    return out;
}

} // namespace engine
