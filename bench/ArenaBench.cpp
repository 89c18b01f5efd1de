// The training arena with 500 training targets and a hero of each style attacking: what one physics
// step costs (the physics system's step alone, timed inside real frames: moves, pushes, trigger pairs
// and the callbacks of ranges, traps and projectiles) and what one whole frame costs (the step, the
// heroes' loops and routines, tweens, animators with their clip events, labels and the UI pass).
#include "ArenaWorld.h"

#include "game/combat/ShowingUpValues.h"
#include "game/combat/Trap.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

using Clock = std::chrono::steady_clock;

Clock::time_point gStepStart;
double gStepSeconds = 0.0;

struct StepStart final : engine::WorldSystem
{
    void FixedStep() override { gStepStart = Clock::now(); }
};
struct StepStop final : engine::WorldSystem
{
    void FixedStep() override
    {
        gStepSeconds += std::chrono::duration<double>(Clock::now() - gStepStart).count();
    }
};

void Count(benchmark::State& state, const arenabench::Arena& arena)
{
    int damage = 0;
    for (const auto& hero : arena.heroes)
    {
        damage += hero ? hero->TotalDamage() : 0;
    }
    state.counters["hero_damage"] = damage;
    state.counters["projectiles"] = static_cast<double>(arena.world->FindAll<game::Trap>().size());
    state.counters["objects"] = static_cast<double>(arena.world->LiveObjectCount());
}

void BM_ArenaPhysicsStep(benchmark::State& state)
{
    arenabench::Arena arena = arenabench::BuildArena<StepStart, StepStop>(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        gStepSeconds = 0.0;
        arena.world->StepWith(0.02); // exactly one physics step
        state.SetIterationTime(gStepSeconds);
    }
    Count(state, arena);
}
BENCHMARK(BM_ArenaPhysicsStep)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ArenaFrame(benchmark::State& state)
{
    arenabench::Arena arena = arenabench::BuildArena(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        arena.world->StepWith(0.02);
    }
    Count(state, arena);
}
BENCHMARK(BM_ArenaFrame)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// 300 enemies of the four kinds fighting the warrior: their ranges and chases in the physics step,
// shooting and casting loops, turns and flights, animators with their events, and a label for every
// hit on either side.
void BM_ArenaEnemiesFrame(benchmark::State& state)
{
    arenabench::EnemyArena arena = arenabench::BuildEnemyArena(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        arena.world->StepWith(0.02);
    }
    int attacking = 0;
    for (const auto& enemy : arena.enemies)
    {
        attacking += enemy && enemy->IsAttacking() ? 1 : 0;
    }
    state.counters["attacking"] = attacking;
    state.counters["hero_damage"] = arena.hero ? arena.hero->TotalDamage() : 0;
    state.counters["projectiles"] = static_cast<double>(arena.world->FindAll<game::Trap>().size());
    state.counters["labels"] = static_cast<double>(arena.world->FindAll<game::ShowingUpValues>().size());
    state.counters["objects"] = static_cast<double>(arena.world->LiveObjectCount());
}
BENCHMARK(BM_ArenaEnemiesFrame)->Arg(300)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
