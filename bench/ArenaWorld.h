#pragma once
// The training arena as the benchmarks load it: the shipped scene with its warrior, an archer and a
// caster beside it, all three standing in a field of training targets that never die, so every hero
// attacks for as long as the benchmark runs. `beforePhysics` and `afterPhysics`, when given, are
// systems placed around the physics system, so a benchmark can time its step inside a real frame.
#include "game/GameTypes.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"

#include "engine/SimulationTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTypes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace arenabench
{

struct Arena
{
    std::unique_ptr<engine::World> world;
    std::vector<engine::Ref<game::PlayerController>> heroes;
};

constexpr int kColumns = 25;
constexpr float kColumnSpacing = 2.25f;
constexpr float kRowSpacing = 2.2f;
constexpr float kFieldStart = 8.0f; // north of the scene's own targets, trap and fire pit

inline glm::vec3 CellCentre(int column, int row)
{
    return {-27.0f + kColumnSpacing * (static_cast<float>(column) + 0.5f), 0.0f,
            kFieldStart + kRowSpacing * (static_cast<float>(row) + 0.5f)};
}

template <class Before = void, class After = void> Arena BuildArena(int targets)
{
    engine::RegisterPhysicsTypes();
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    game::RegisterGameTypes();
    // Every hit writes a log line; the terminal must not be what is measured.
    engine::Log::SetEchoToStderr(false);
    Arena arena;
    arena.world = std::make_unique<engine::World>();
    engine::World& world = *arena.world;
    if constexpr (!std::is_void_v<Before>)
    {
        world.AddSystem<Before>();
    }
    world.AddSystem<engine::PhysicsSystem>(world);
    if constexpr (!std::is_void_v<After>)
    {
        world.AddSystem<After>();
    }
    engine::AddSimulationSystems(world);
    engine::AddUiSystems(world);

    const engine::LoadResult loaded = world.LoadScene("Arena");
    if (!loaded)
    {
        throw std::runtime_error(loaded.error);
    }
    world.RunFrames(1);
    engine::Ref<engine::SceneObject> target = world.Assets().Template("TrainingTarget");
    if (!target)
    {
        throw std::runtime_error("templates/TrainingTarget.json did not load");
    }
    for (int i = 0; i < targets; ++i)
    {
        const glm::vec3 at =
            CellCentre(i % kColumns, i / kColumns) - glm::vec3(kColumnSpacing, 0, kRowSpacing) * 0.5f;
        engine::SceneObject& copy = world.Instantiate(*target, at);
        auto* mortal = copy.GetComponent<game::MortalCharacter>();
        mortal->MaximumHP.Set(1'000'000'000);
        mortal->Health.Set(1'000'000'000);
    }

    // One hero of each style, each in a cell of the field with targets all around.
    game::PlayerController* warrior = world.FindFirst<game::ArenaHeroSpawner>()->Hero();
    warrior->GetTransform().SetPosition(CellCentre(12, 5));
    arena.heroes.emplace_back(*warrior);
    const std::pair<const char*, glm::vec3> others[] = {{"ArcherHero", CellCentre(4, 5)},
                                                        {"CasterHero", CellCentre(20, 5)}};
    for (const auto& [name, at] : others)
    {
        engine::Ref<engine::SceneObject> model = world.Assets().Template(name);
        if (!model)
        {
            throw std::runtime_error(std::string("templates/") + name + ".json did not load");
        }
        engine::SceneObject& hero = world.Instantiate(*model, at);
        arena.heroes.emplace_back(*hero.GetComponent<game::PlayerController>());
    }
    world.RunFrames(60); // everyone is attacking by now
    return arena;
}

} // namespace arenabench
