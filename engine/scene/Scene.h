#pragma once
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

private:
    friend class World;
    friend class Transform;
    friend class SceneObject;

    std::string name_;
    int buildIndex_ = -1;
    std::vector<SceneObject*> roots_;
};

} // namespace engine
