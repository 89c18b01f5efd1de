// What drawing one frame of the training arena costs at the phone's portrait size on Mesa's llvmpipe:
// 500 training targets, a hero of each style attacking with its ring, projectiles, bursts and rising
// numbers, through the arena's follow camera. Only drawing is timed (glFinish included); the world
// is stepped between frames untimed.
// And a horde: whole frames, a sixtieth of a second of simulation and the drawing of it, of the
// warrior fighting 50, 200 or 1,000 enemies of the four kinds that close in on it on open ground.
// `us_per_enemy` is the frame's cost divided by the enemies, to show how it grows with the crowd.
#include "../ArenaWorld.h"

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{

// The GL context every frame here draws into; without one the benchmark is skipped, saying why.
std::unique_ptr<engine::Window> OpenHiddenWindow(benchmark::State& state)
{
    engine::Window::PreferOffscreenWithoutDisplay();
    std::string error;
    std::unique_ptr<engine::Window> window =
        engine::Window::Open(engine::WindowSettings{.hidden = true}, error);
    if (!window)
    {
        state.SkipWithError(error.c_str());
    }
    return window;
}

void BM_ArenaRenderFrame(benchmark::State& state)
{
    const std::unique_ptr<engine::Window> window = OpenHiddenWindow(state);
    if (!window)
    {
        return;
    }
    arenabench::Arena arena = arenabench::BuildArena(static_cast<int>(state.range(0)));
    engine::Renderer renderer;
    const glm::ivec2 size(540, 960);
    renderer.Render(*arena.world, size); // warm-up: buffers grow to their size once
    glFinish();
    for (auto _ : state)
    {
        arena.world->Step();
        const auto start = std::chrono::steady_clock::now();
        renderer.Render(*arena.world, size);
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["characters"] = static_cast<double>(renderer.Stats().characters);
    state.counters["meshes"] = static_cast<double>(renderer.Stats().meshes);
}
BENCHMARK(BM_ArenaRenderFrame)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HordeFrame(benchmark::State& state)
{
    const std::unique_ptr<engine::Window> window = OpenHiddenWindow(state);
    if (!window)
    {
        return;
    }
    const int enemies = static_cast<int>(state.range(0));
    arenabench::EnemyArena arena = arenabench::BuildEnemyArena(enemies);
    engine::Renderer renderer;
    const glm::ivec2 size(540, 960);
    renderer.Render(*arena.world, size); // warm-up: buffers grow to their size once
    glFinish();
    double totalSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        arena.world->StepWith(1.0 / 60.0);
        renderer.Render(*arena.world, size);
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    state.counters["us_per_enemy"] =
        benchmark::Counter(totalSeconds * 1e6 / enemies, benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(arena.world->LiveObjectCount());
    state.counters["meshes"] = static_cast<double>(renderer.Stats().meshes);
}
BENCHMARK(BM_HordeFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
