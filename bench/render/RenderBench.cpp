// What one frame costs the front end at the phone's portrait size on Mesa's
// llvmpipe: a crowd of 200 posed characters, each with a world-space health
// bar and a name label, a range ring, and a small screen-space HUD. Only
// drawing is timed (glFinish included); the world is stepped between frames
// untimed so the animators keep moving. The second argument is the number of
// multisampling samples (the renderer's default is 4), to show what the
// smoother edges cost on a software rasteriser.
#include "engine/SimulationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/Camera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace
{

struct BenchAssets
{
    BenchAssets()
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("starbadge-render-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir / "animators");
        const char* states[] = {"Idle", "Walk", "Melee_Slash", "Shoot_Bow", "Cast_Spell", "Death"};
        for (const char* state : states)
        {
            std::ofstream(dir / "animators" / (std::string(state) + ".json"))
                << R"({"parameters": [], "clips": [{"name": "c", "length": 0.9, "loop": true}],
                      "layers": [{"states": [{"name": ")"
                << state << R"(", "clip": "c"}]}]})";
        }
    }
    ~BenchAssets()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

engine::SceneObject& RectObject(engine::World& world, const char* name, engine::Transform& parent)
{
    engine::SceneObject& o = world.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>();
    return o;
}

void BuildCrowd(engine::World& world, int count)
{
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 30, -22});
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(54.0f), glm::vec3(1, 0, 0)));
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.orthographicSize = 16.0f;
    lens.main = true;

    const char* controllers[] = {"Idle", "Walk", "Melee_Slash", "Shoot_Bow", "Cast_Spell", "Death"};
    const glm::vec4 colours[] = {
        {0.85f, 0.2f, 0.2f, 1}, {0.2f, 0.45f, 0.95f, 1}, {0.25f, 0.7f, 0.3f, 1}, {0.6f, 0.3f, 0.85f, 1}};
    for (int i = 0; i < count; ++i)
    {
        const float x = static_cast<float>(i % 10) * 1.6f - 7.2f;
        const float z = static_cast<float>(i / 10) * 1.5f - 14.0f;
        engine::SceneObject& body = world.CreateObject("Character " + std::to_string(i));
        body.GetTransform().SetPosition({x, 0.9f, z});
        body.GetTransform().SetRotation(glm::angleAxis(static_cast<float>(i) * 0.7f, glm::vec3(0, 1, 0)));
        body.GetTransform().SetLocalScale(glm::vec3(0.9f));
        auto& mesh = body.AddComponent<engine::MeshRenderer>();
        mesh.shape = engine::MeshShape::Capsule;
        mesh.color = colours[i % 4];
        body.AddComponent<engine::Animator>().controller = controllers[i % 6];

        // The bar and the label hang above the head, unscaled by the body.
        engine::SceneObject& bar = world.CreateObject("Bar");
        bar.GetTransform().SetPosition({x, 2.3f, z});
        auto& canvas = bar.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
        bar.AddComponent<engine::RectTransform>().sizeDelta = {120, 50};
        engine::SceneObject& back = RectObject(world, "Back", bar.GetTransform());
        back.GetComponent<engine::RectTransform>()->Stretch(0, 30, 0, 0);
        back.AddComponent<engine::Image>().color = {0.08f, 0.08f, 0.1f, 0.85f};
        engine::SceneObject& fill = RectObject(world, "Fill", bar.GetTransform());
        fill.GetComponent<engine::RectTransform>()->Stretch(2, 32, 40, 2);
        fill.AddComponent<engine::Image>().color = {0.35f, 0.85f, 0.3f, 1};
        engine::SceneObject& label = RectObject(world, "Name", bar.GetTransform());
        label.GetComponent<engine::RectTransform>()->Stretch(0, 0, 0, 22);
        auto& text = label.AddComponent<engine::TextLabel>();
        text.text = "Lv <color=yellow>" + std::to_string(1 + i % 9) + "</color>";
        text.fontSize = 24;
    }

    engine::SceneObject& ring = world.CreateObject("Range");
    ring.GetTransform().SetPosition({0, 0.05f, 0});
    auto& line = ring.AddComponent<engine::LineRenderer>();
    for (int i = 0; i < 48; ++i)
    {
        const float a = 6.2831853f * static_cast<float>(i) / 48.0f;
        line.points.push_back({3.0f * std::cos(a), 0, 3.0f * std::sin(a)});
    }
    line.loop = true;

    engine::SceneObject& hud = world.CreateObject("HUD");
    hud.AddComponent<engine::Canvas>();
    hud.AddComponent<engine::RectTransform>();
    engine::SceneObject& clock = RectObject(world, "Clock", hud.GetTransform());
    clock.GetComponent<engine::RectTransform>()->PinTo({0.5f, 0.0f}, {400, 120}, {0, 40});
    clock.AddComponent<engine::Image>().color = {0.11f, 0.13f, 0.2f, 0.9f};
    auto& time = clock.AddComponent<engine::TextLabel>();
    time.text = "02:47";
    time.fontSize = 72;
}

void BM_RenderCrowdFrame(benchmark::State& state)
{
    engine::Window::PreferOffscreenWithoutDisplay();
    std::string error;
    auto window = engine::Window::Open(engine::WindowSettings{.hidden = true}, error);
    if (!window)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    BenchAssets assets;
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    {
        engine::World world(engine::WorldSettings{.assetDir = assets.dir});
        engine::AddSimulationSystems(world);
        engine::AddUiSystems(world);
        BuildCrowd(world, static_cast<int>(state.range(0)));
        engine::Renderer renderer(static_cast<int>(state.range(1)));
        const glm::ivec2 size(540, 960);
        world.RunFrames(2);
        renderer.Render(world, size); // warm-up: buffers grow to their size once
        glFinish();
        for (auto _ : state)
        {
            world.Step();
            const auto start = std::chrono::steady_clock::now();
            renderer.Render(world, size);
            glFinish();
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        state.counters["characters"] = static_cast<double>(renderer.Stats().characters);
        state.counters["ui_quads"] = static_cast<double>(renderer.UiQuads());
    }
}
BENCHMARK(BM_RenderCrowdFrame)
    ->Args({200, 4})
    ->Args({200, 2})
    ->Args({200, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
