// What a frame pays for routines: one Resume() over a crowd of routines that all wait again at
// once. Items processed count routine wake-ups, so items/s reads as wake-ups per second and the
// time per iteration as the cost of one frame.
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Task.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using engine::RoutineScheduler;
using engine::Task;

constexpr double kFrameSeconds = 1.0 / 60.0;

Task<> EveryFrame(RoutineScheduler& s, int64_t& wakes)
{
    for (;;)
    {
        co_await engine::NextFrame(s);
        ++wakes;
    }
}

Task<> EveryDelay(RoutineScheduler& s, double seconds, int64_t& wakes)
{
    for (;;)
    {
        co_await engine::Delay(s, seconds);
        ++wakes;
    }
}

void RunFrames(benchmark::State& state, RoutineScheduler& scheduler, double& clock, int64_t& wakes)
{
    for (auto _ : state)
    {
        clock += kFrameSeconds;
        scheduler.Resume();
    }
    benchmark::DoNotOptimize(wakes);
    state.SetItemsProcessed(wakes);
    state.counters["wakes/frame"] =
        benchmark::Counter(static_cast<double>(wakes) / static_cast<double>(state.iterations()));
}

// Every routine wakes every frame.
void BM_RoutineNextFrame(benchmark::State& state)
{
    double clock = 0.0;
    int64_t wakes = 0;
    RoutineScheduler scheduler([&clock] { return clock; });
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        scheduler.Start(EveryFrame(scheduler, wakes));
    }
    RunFrames(state, scheduler, clock, wakes);
}
BENCHMARK(BM_RoutineNextFrame)->Arg(1000);

// Every routine waits one frame's worth of game time, so again all wake every frame, but each
// wait also reads the clock and compares times.
void BM_RoutineDelayOneFrame(benchmark::State& state)
{
    double clock = 0.0;
    int64_t wakes = 0;
    RoutineScheduler scheduler([&clock] { return clock; });
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        scheduler.Start(EveryDelay(scheduler, kFrameSeconds, wakes));
    }
    RunFrames(state, scheduler, clock, wakes);
}
BENCHMARK(BM_RoutineDelayOneFrame)->Arg(1000);

// The common game case: delays spread from 0.1 s to 1 s, so each frame only a few routines are
// due and the rest are merely checked.
void BM_RoutineDelaySpread(benchmark::State& state)
{
    double clock = 0.0;
    int64_t wakes = 0;
    RoutineScheduler scheduler([&clock] { return clock; });
    const int64_t count = state.range(0);
    for (int64_t i = 0; i < count; ++i)
    {
        const double seconds = 0.1 + 0.9 * static_cast<double>(i) / static_cast<double>(count);
        scheduler.Start(EveryDelay(scheduler, seconds, wakes));
    }
    RunFrames(state, scheduler, clock, wakes);
}
BENCHMARK(BM_RoutineDelaySpread)->Arg(1000);

} // namespace
