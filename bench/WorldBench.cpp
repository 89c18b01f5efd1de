// Frame loop and scene loading costs.
#include "engine/scene/AssetStore.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace
{

// Benchmarks for stepping a world, loading a scene and copying an object tree. Each one builds its
// world before the timed loop, so setup stays out of the figures. The two small components differ
// only in whether they override OnUpdate, which lets the dispatch benchmarks be compared. Scene
// loading also needs them registered by name, because the generated JSON refers to them that way.
struct Spinner : engine::Component
{
    float angle = 0.0f;
    void OnUpdate() override { angle += 0.01f; }
};

struct Idle : engine::Component
{
    int value = 0;
};

void RegisterBenchTypes()
{
    // These strings must match the "type" and field names that WriteBigScene writes.
    auto& registry = engine::TypeRegistry::Global();
    registry.Component<Spinner>("BenchSpinner").Field("angle", &Spinner::angle);
    registry.Component<Idle>("BenchIdle").Field("value", &Idle::value);
}

// One frame with N components that all update.
void BM_FrameDispatch(benchmark::State& state)
{
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
    {
        world.CreateObject("o").AddComponent<Spinner>();
    }
    // One untimed frame first, so work done only on a new object's first frame stays out of the
    // loop.
    world.RunFrames(1);
    for (auto _ : state)
    {
        world.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

// One frame with N components that define no frame hooks: should cost nothing per component.
void BM_FrameDispatchIdle(benchmark::State& state)
{
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
    {
        world.CreateObject("o").AddComponent<Idle>();
    }
    world.RunFrames(1);
    for (auto _ : state)
    {
        world.Step();
    }
}
BENCHMARK(BM_FrameDispatchIdle)->Arg(10000);

std::filesystem::path WriteBigScene(int objects)
{
    // The process id keeps two simultaneous runs from sharing a folder.
    auto dir = std::filesystem::temp_directory_path() / ("starbadge-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes" / "Big.json");
    out << "{\"objects\": [";
    for (int i = 0; i < objects; ++i)
    {
        if (i)
        {
            out << ",";
        }
        // Objects fill rows of 40: i = 85 gives x = 85 % 40 = 5 and z = 85 / 40 = 2.
        out << "{\"name\": \"Object " << i << "\", \"position\": [" << i % 40 << ", 0, " << i / 40
            << "], \"components\": [{\"type\": \"BenchSpinner\", \"angle\": " << i
            << "}, {\"type\": \"BenchIdle\", \"value\": " << i << "}], \"children\": [{\"name\": \"Child\"}]}";
    }
    out << "]}";
    // Returns the asset root, not the scenes folder. Leaving the function closes the stream, so
    // the file is flushed before anything loads it.
    return dir;
}

// Reading, building and adopting a scene file of N top-level objects (each with a child).
void BM_LoadScene(benchmark::State& state)
{
    RegisterBenchTypes();
    const auto dir = WriteBigScene(static_cast<int>(state.range(0)));
    engine::World world(engine::WorldSettings{.assetDir = dir});
    for (auto _ : state)
    {
        engine::LoadResult result = world.LoadScene("Big");
        if (!result)
        {
            // After SkipWithError the loop must be left by hand; breaking rather than returning
            // still reaches the folder's removal below.
            state.SkipWithError(result.error.c_str());
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

// Copying a template of 1 + 10 objects.
void BM_InstantiateTemplate(benchmark::State& state)
{
    engine::World world;
    engine::SceneObject& original = world.CreateObject("Template");
    original.AddComponent<Idle>();
    for (int i = 0; i < 10; ++i)
    {
        world.CreateObject("Part", &original.GetTransform()).AddComponent<Idle>();
    }
    for (auto _ : state)
    {
        // The timed figure covers the copy, its destruction and one whole frame, not the copy
        // alone.
        engine::SceneObject& copy = world.Instantiate(original, glm::vec3(1, 0, 1));
        world.Destroy(copy);
        world.Step();
    }
}
BENCHMARK(BM_InstantiateTemplate);

} // namespace
