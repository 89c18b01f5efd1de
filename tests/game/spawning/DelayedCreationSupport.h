#pragma once
// What the delayed creations of a match need around them: a match that reports its start after a
// given delay (and does not end while a test runs), and a creature model kept out of the world.
#include "game/combat/MortalCharacter.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <memory>
#include <string>
#include <vector>

namespace spawningtest
{

inline game::StarBadgeGameMechanic& AddMatch(engine::World& world, int32_t startDelay)
{
    auto& match = world.CreateObject("Match").AddComponent<game::StarBadgeGameMechanic>();
    match.startDelay = startDelay;
    match.maxTime = 100000;
    match.maxBadgeCount = 1000;
    return match;
}

// Removes its object as soon as it is made: a copy that is gone again before anyone looks at it.
class GoneAtOnce final : public engine::Component
{
  public:
    void OnCreated() override { GetWorld().Destroy(Object()); }
};

class Models
{
  public:
    explicit Models(engine::World& world) : world_(world) {}

    engine::TemplateRef<> Add(const std::string& name, bool mortal = true)
    {
        models_.push_back(world_.NewStagedObject(name));
        if (mortal)
        {
            models_.back()->AddComponent<game::MortalCharacter>().MaxHP = 10;
        }
        return engine::TemplateRef<>(models_.back()->Handle());
    }

    engine::TemplateRef<> AddGoneAtOnce(const std::string& name)
    {
        // Copies carry only registered components.
        engine::TypeRegistry::Global().Component<GoneAtOnce>("GoneAtOnce");
        engine::TemplateRef<> model = Add(name);
        models_.back()->AddComponent<GoneAtOnce>();
        return model;
    }

  private:
    engine::World& world_;
    std::vector<std::unique_ptr<engine::SceneObject>> models_;
};

} // namespace spawningtest
