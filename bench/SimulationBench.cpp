// Per-frame costs of the animator and tween systems at the sizes a busy match reaches.
#include "engine/SimulationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{

// Gives the clip events something to call: the controller names the operations Step and Hit, and
// both only bump a counter, so the cost of the receiver stays small beside that of dispatching the
// event.
struct EventSink : engine::Component
{
    int steps = 0;
    void Step() { ++steps; }
    void Hit(const std::string&) { ++steps; }
};

// A character-like controller: a walk/run blend of states on one layer and an
// attack loop on another, events on every clip.
constexpr const char* kController = R"({
  "parameters": [{"name": "Speed_f", "kind": "float", "default": 1}, {"name": "Shoot_b", "kind": "bool"},
                 {"name": "MeleeType_int", "kind": "int"}],
  "clips": [
    {"name": "idle", "length": 2, "loop": true},
    {"name": "walk", "length": 0.8, "loop": true, "events": [{"time": 0.2, "operation": "Step"}, {"time": 0.6, "operation": "Step"}]},
    {"name": "run", "length": 0.5, "loop": true, "events": [{"time": 0.1, "operation": "Step"}, {"time": 0.35, "operation": "Step"}]},
    {"name": "none", "length": 1, "loop": true},
    {"name": "slash", "length": 0.7, "loop": true, "events": [{"time": 0.3, "operation": "Hit", "argument": "blow"}]}],
  "layers": [
    {"states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk", "speedParameter": "Speed_f"},
                {"name": "Run", "clip": "run"}],
     "transitions": [
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed_f", "op": "greater", "value": 0.1}]},
       {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Speed_f", "op": "greater", "value": 5}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed_f", "op": "less", "value": 0.1}]}]},
    {"states": [{"name": "Empty", "clip": "none"}, {"name": "Slash", "clip": "slash"}],
     "transitions": [
       {"from": "Empty", "to": "Slash", "conditions": [{"parameter": "Shoot_b", "op": "true"}, {"parameter": "MeleeType_int", "op": "equals", "value": 1}]},
       {"from": "Slash", "to": "Empty", "conditions": [{"parameter": "Shoot_b", "op": "false"}]}]}]
})";

// Writes the controller to a new directory under the system's temp path and returns that path; the
// caller must delete it. The random suffix keeps runs that overlap from sharing a directory, which
// one of them would otherwise remove while another was using it.
std::filesystem::path BenchAssetDir()
{
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("starbadge-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "animators");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a world can read it. The file's stem is the name later given to SetController.
    std::ofstream(dir / "animators" / "Character.json") << kController;
    return dir;
}

void BM_AnimatorUpdate(benchmark::State& state)
{
    engine::RegisterSimulationTypes();
    // The names registered here must match the "operation" strings in kController, since the clip
    // events refer to these methods only by name.
    engine::TypeRegistry::Global()
        .Component<EventSink>("BenchEventSink")
        .Operation("Step", &EventSink::Step)
        .Operation("Hit", &EventSink::Hit);
    const auto dir = BenchAssetDir();
    {
        // The inner scope destroys the world before remove_all deletes the directory it takes its
        // assets from.
        engine::World world(engine::WorldSettings{.assetDir = dir});
        engine::AddSimulationSystems(world);
        for (int i = 0; i < state.range(0); ++i)
        {
            engine::SceneObject& object = world.CreateObject("Character");
            object.AddComponent<EventSink>();
            auto& animator = object.AddComponent<engine::Animator>();
            animator.SetController("Character");
            // Even-numbered characters meet both conditions for Empty to Slash, odd ones stay in
            // Empty, so with 1000 characters 500 play the attack loop. On the other layer all of
            // them go from Idle to Walk and stay there, because Speed_f keeps its default of 1,
            // above 0.1 but not above 5.
            animator.SetBool("Shoot_b", i % 2 == 0);
            animator.SetInt("MeleeType_int", 1);
        }
        // Runs the first frames untimed, so that start-up work and the first transitions don't
        // count towards the steady cost.
        world.RunFrames(2);
        for (auto _ : state)
        {
            world.Step();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(1000);

// Frames with N move tweens running (long enough never to finish).
void BM_TweenUpdate(benchmark::State& state)
{
    engine::World world;
    for (int i = 0; i < state.range(0); ++i)
    {
        engine::SceneObject& object = world.CreateObject("Projectile");
        engine::Tweens::Move(object, glm::vec3(static_cast<float>(i), 0, 50), 1e6f, engine::Ease::Linear);
    }
    world.RunFrames(1);
    for (auto _ : state)
    {
        world.Step();
    }
    // One item is one tween advanced by one frame, so 10000 tweens over 50 iterations count as
    // 500000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenUpdate)->Arg(10000);

// Starting N float tweens and finishing them all in one frame, callbacks included.
void BM_TweenStartAndComplete(benchmark::State& state)
{
    engine::World world;
    int sink = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < state.range(0); ++i)
        {
            // The duration of 0 lets the single Step below finish the whole batch, so tweens don't
            // pile up from one iteration to the next.
            engine::Tweens::Float(world, 0.0f, 1.0f, 0.0f, [&sink](float v) { sink += static_cast<int>(v); })
                .OnComplete([&sink] { ++sink; });
        }
        world.Step();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenStartAndComplete)->Arg(10000);

} // namespace
