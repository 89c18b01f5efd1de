/*
 * Keeps for one World a cache of controller loads by name, the list of animators to advance and
 * the keys of messages already logged. Load fills the cache, while Track, reached by Animator as a
 * friend, appends to the list that FrameUpdate walks and prunes. An animator's tracked_ flag
 * mirrors its place in that list, so the two must change together.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerReader.h"
#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine
{

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {}

AnimatorSystem::~AnimatorSystem() = default;

AnimatorSystem& AnimatorSystem::Of(World& world)
{
    if (AnimatorSystem* system = world.GetSystem<AnimatorSystem>())
    {
        return *system;
    }
    return world.AddSystem<AnimatorSystem>(world);
}

const AnimatorSystem::ControllerLoad& AnimatorSystem::Load(const std::string& name)
{
    // A failed load is found here too, so a bad file is neither read nor logged again.
    if (auto it = controllers_.find(name); it != controllers_.end())
    {
        return it->second;
    }
    // References to unordered_map elements survive a rehash, so the returned entry stays valid as
    // further names are loaded.
    ControllerLoad& entry = controllers_[name];
    const std::string display = "animators/" + name + ".json";
    if (!IsSafeAssetName(name))
    {
        entry.error = "animators: invalid controller name \"" + name + "\"";
    }
    else if (std::ifstream in(world_.AssetDir() / "animators" / (name + ".json"), std::ios::binary); !in)
    {
        entry.error = display + ": /: file not found";
    }
    else
    {
        std::stringstream text;
        text << in.rdbuf();
        ReadContext read(display, ReadMode::Strict);
        nlohmann::json json;
        // When parsing fails the controller stays null and the faults noted in `read` become the
        // entry's error.
        if (ParseJson(text.str(), json, read))
        {
            entry.controller = AnimatorControllerReader::Read(json, read, world_.Assets());
        }
        entry.error = read.ErrorText();
    }
    if (!entry.error.empty())
    {
        std::istringstream lines(entry.error);
        for (std::string line; std::getline(lines, line);)
        {
            Log::Write(line);
        }
    }
    return entry;
}

void AnimatorSystem::Notice(const std::string& key, std::string_view message)
{
    if (noticed_.insert(key).second)
    {
        Log::Write(message);
    }
}

void AnimatorSystem::Track(Animator& animator)
{
    // A second entry for the same animator would advance it twice a frame.
    if (!animator.tracked_)
    {
        animator.tracked_ = true;
        animators_.emplace_back(animator);
    }
}

void AnimatorSystem::FrameUpdate()
{
    const double dt = world_.Time().FrameDuration();
    // By index over the length at the start: animators enabled by an event or
    // a behaviour during this pass get their first update next frame.
    const size_t count = animators_.size();
    bool prune = false;
    for (size_t i = 0; i < count; ++i)
    {
        // Advance can lead to Track, which may reallocate the vector, so each entry is fetched
        // afresh by index.
        Animator* animator = animators_[i].Get();
        if (!animator)
        {
            prune = true;
            continue;
        }
        if (!animator->IsActiveAndEnabled())
        {
            // Enabling it again tracks it again (Animator::OnEnabled).
            animator->tracked_ = false;
            // An empty Ref marks the slot for the erase below. If the animator is enabled again in
            // this pass, Track appends a new entry past `count`.
            animators_[i].Reset();
            prune = true;
            continue;
        }
        animator->Advance(dt);
    }
    if (prune)
    {
        // Erasing waits until the loop is over so that indices and `count` hold; remove_if keeps
        // the survivors in order.
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& a) { return !a.IsAlive(); }),
                         animators_.end());
    }
}

} // namespace engine
