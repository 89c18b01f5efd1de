// What keeping a recording costs: the per-frame digest on the shipped match, and thirty seconds of
// that match played with and without a recorder listening.
#include "engine/input/InputRecorder.h"
#include "engine/scene/World.h"
#include "game/GameSetup.h"
#include "game/progress/RunStartup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

std::unique_ptr<engine::World> Match()
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    game::RunStartup(*world, std::string("Game"));
    return world;
}

// The digest alone, twenty seconds into a match (enemies out, the hero fighting).
void BM_MatchStateChecksum(benchmark::State& state)
{
    auto world = Match();
    world->RunFrames(1200);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(world->StateChecksum());
    }
    state.counters["objects"] = static_cast<double>(world->LiveObjectCount());
}
BENCHMARK(BM_MatchStateChecksum);

// Thirty seconds of the match from its start; with Arg 1 a recorder takes every frame's digest.
void BM_MatchThirtySeconds(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = Match();
        if (state.range(0) != 0)
        {
            world->AddSystem<engine::InputRecorder>(*world, engine::InputRecording{});
        }
        state.ResumeTiming();
        world->RunFrames(1800);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1800);
}
BENCHMARK(BM_MatchThirtySeconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
