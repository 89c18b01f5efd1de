#pragma once
#include "engine/core/Cancellation.h"

#include <string>
#include <vector>

namespace engine
{

class SceneObject;

// A loaded scene: its name, its place in the build list and its top-level objects in order.
class Scene
{
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    // Fires when the scene is unloaded (the scene of objects kept across loads never is).
    CancellationToken UnloadToken() const { return unloaded_.Token(); }

private:
    friend class World;
    friend class Transform;
    friend class SceneObject;

    std::string name_;
    int buildIndex_ = -1;
    std::vector<SceneObject*> roots_;
    CancellationSource unloaded_;
};

} // namespace engine
