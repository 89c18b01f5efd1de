#pragma once
// Builds objects the way a loaded file does: components are added and their
// fields set while the objects are not live yet, so OnCreated sees the
// designer's values; Adopt() then puts them into the world in one go.
//
//     Staging stage(world);
//     auto& hero = stage.Object("Hero");
//     hero.AddComponent<CharacterExperience>().levelExperience = {0, 10, 25};
//     stage.Adopt();
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport
{

class Staging
{
  public:
    explicit Staging(engine::World& world) : world_(world) {}
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // A staged object, at the top level or below another staged object.
    engine::SceneObject& Object(std::string name, engine::SceneObject* parent = nullptr,
                                glm::vec3 position = glm::vec3(0.0f))
    {
        staged_.push_back(world_.NewStagedObject(std::move(name)));
        engine::SceneObject& object = *staged_.back();
        if (parent)
        {
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        object.GetTransform().SetLocalPosition(position);
        return object;
    }

    // Everything staged so far goes live, in the order it was staged (parents first).
    void Adopt()
    {
        world_.AdoptStaged(staged_, nullptr, nullptr);
        staged_.clear();
    }

    // Keeps the staged objects out of the world, as a template file's objects are
    // kept: hands over the first one staged as the model to copy from.
    std::vector<std::unique_ptr<engine::SceneObject>> Keep() { return std::move(staged_); }

  private:
    engine::World& world_;
    std::vector<std::unique_ptr<engine::SceneObject>> staged_;
};

} // namespace testsupport
