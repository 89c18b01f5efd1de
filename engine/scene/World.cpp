// The World's construction and teardown, and the services it hosts. The rest of
// the class is split by concern: WorldObjects.cpp (the object store),
// WorldCopies.cpp (copies), WorldFrame.cpp (the frame loop), WorldScenes.cpp
// (scene loads and dumps).
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/TextResources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/AssetStore.h"

#include <unistd.h>

namespace engine
{

World::World(WorldSettings settings) : settings_(std::move(settings))
{
    assetDir_ = settings_.assetDir.empty() ? std::filesystem::path(DefaultAssetDir()) : settings_.assetDir;
    time_.fixedStep_ = settings_.fixedStep;
    random_ = std::make_unique<Random>(settings_.seed);
    preferences_ = settings_.preferences;
    resources_ = std::make_unique<TextResources>(assetDir_);
    assets_ = std::make_unique<AssetStore>(*this, static_cast<ObjectStaging&>(*this));
    routines_ = std::make_unique<RoutineScheduler>([this] { return time_.Now(); });
}

World::~World()
{
    // Objects first, so their destroyed hooks still find every service; then the
    // suspended routine frames, while the objects they point into still have memory;
    // then that memory.
    for (auto& scene : scenes_)
    {
        auto roots = scene->roots_;
        for (SceneObject* root : roots)
        {
            DestroySubtree(*root);
        }
    }
    routines_.reset();
    ReclaimDestroyed();
    systems_.clear();
    assets_.reset();
    if (preferences_)
    {
        preferences_->Flush();
    }
    if (!throwawayPrefsDir_.empty())
    {
        preferences_.reset();
        std::error_code ec;
        std::filesystem::remove_all(throwawayPrefsDir_, ec);
    }
}

Preferences& World::Prefs()
{
    if (!preferences_)
    {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec) /
                   fmt::format("starbadge-prefs-{}-{}", static_cast<long>(::getpid()), static_cast<const void*>(this));
        Log::Write("No preferences store was given; using a temporary one in " + dir.string());
        preferences_ = std::make_shared<Preferences>(dir);
        throwawayPrefsDir_ = dir;
    }
    return *preferences_;
}

} // namespace engine
