#pragma once
// The training arena as the benchmarks load it: the shipped scene with its warrior, an archer and a
// caster beside it, all three standing in a field of training targets that never die, so every hero
// attacks for as long as the benchmark runs. Or the shipped scene's warrior, moved to open ground and
// ringed by enemies of every kind that close in and fight it; nobody dies, so the fight goes on.
// `beforePhysics` and `afterPhysics`, when given, are systems placed around the physics system, so a
// benchmark can time its step inside a real frame.
#include "game/GameTypes.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"

#include "engine/SimulationTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTypes.h"

#include <cmath>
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

inline void MakeUndying(game::MortalCharacter& mortal)
{
    mortal.MaximumHP.Set(1'000'000'000);
    mortal.Health.Set(1'000'000'000);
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
        MakeUndying(*copy.GetComponent<game::MortalCharacter>());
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

struct EnemyArena
{
    std::unique_ptr<engine::World> world;
    engine::Ref<game::PlayerController> hero;
    std::vector<engine::Ref<game::EnemyPlayerController>> enemies;
};

// The warrior on open ground south of the scene's own targets and enemies, with `enemies` enemies of
// the four kinds in turn on rings around it, each ring 1.3 further out, all within notice of the hero.
inline EnemyArena BuildEnemyArena(int enemies)
{
    engine::RegisterPhysicsTypes();
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    game::RegisterGameTypes();
    engine::Log::SetEchoToStderr(false);
    EnemyArena arena;
    arena.world = std::make_unique<engine::World>();
    engine::World& world = *arena.world;
    world.AddSystem<engine::PhysicsSystem>(world);
    engine::AddSimulationSystems(world);
    engine::AddUiSystems(world);
    const engine::LoadResult loaded = world.LoadScene("Arena");
    if (!loaded)
    {
        throw std::runtime_error(loaded.error);
    }
    world.RunFrames(1);

    const glm::vec3 centre(0.0f, 0.0f, -40.0f);
    game::PlayerController* warrior = world.FindFirst<game::ArenaHeroSpawner>()->Hero();
    warrior->GetTransform().SetPosition(centre);
    MakeUndying(*warrior->MortalCharacter());
    arena.hero = engine::Ref<game::PlayerController>(*warrior);

    const char* kinds[] = {"EnemyBrute", "EnemyArcher", "EnemyCaster", "EnemyRunner"};
    std::vector<engine::Ref<engine::SceneObject>> models;
    for (const char* kind : kinds)
    {
        models.push_back(world.Assets().Template(kind));
        if (!models.back())
        {
            throw std::runtime_error(std::string("templates/") + kind + ".json did not load");
        }
    }
    int placed = 0;
    for (int ring = 0; placed < enemies; ++ring)
    {
        const float radius = 2.5f + 1.3f * static_cast<float>(ring);
        const int seats = static_cast<int>(2.0f * 3.14159265f * radius / 1.3f);
        for (int seat = 0; seat < seats && placed < enemies; ++seat, ++placed)
        {
            const float angle = 2.0f * 3.14159265f *
                                (static_cast<float>(seat) + 0.5f * static_cast<float>(ring % 2)) /
                                static_cast<float>(seats);
            const glm::vec3 at = centre + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
            engine::SceneObject& copy =
                world.Instantiate(*models[static_cast<size_t>(placed) % models.size()], at);
            MakeUndying(*copy.GetComponent<game::MortalCharacter>());
            arena.enemies.emplace_back(*copy.GetComponent<game::EnemyPlayerController>());
        }
    }
    world.RunFrames(150); // three seconds: they have closed in and the fight is on
    return arena;
}

} // namespace arenabench
