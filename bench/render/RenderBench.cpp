// What one frame costs the front end at the phone's portrait size on the
// machine's renderer (Mesa's llvmpipe here): a crowd of 200 posed characters,
// each with a world-space health bar and a name label, a range ring, and a
// small screen-space HUD. Only drawing is timed (glFinish included); the
// world is stepped between frames untimed so the animators keep moving.
//
// Side by side, in one run, at 4 and at 0 samples:
//   today's renderer  the renderer before sizes chose meshes and the UI was
//                     kept between frames (RendererSettings::baseline)
//   renderer          the renderer as it is
//   practical floor   the renderer's frame frozen: the same triangles in one
//                     static buffer drawn in one call per shader, no CPU work
// and the renderer as the game makes it (4 samples asked for, as many given
// as Multisampling decides). The configurations take turns frame block by
// frame block, so a machine shared with other work slows them alike; each
// figure is the median over the repetitions of a block's mean frame.
//
// Unless LP_NUM_THREADS is set already, the run then starts itself again
// with LP_NUM_THREADS=2 (llvmpipe on a laptop's two cores) and prints both
// thread counts next to each other.
//
//   starbadge_render_bench [--repetitions N] [--frames N] [--characters N]
//                          [--screenshots DIR]
//
// --screenshots writes the crowd and a close-up figure as today's renderer
// and the renderer draw them (docs/render-*.png) instead of measuring.
#include "engine/SimulationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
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

#include <epoxy/gl.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

struct BenchAssets
{
    BenchAssets()
    {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("starbadge-render-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(dir / "animators");
        std::filesystem::create_directories(dir / "ui");
        std::ofstream(dir / "ui" / "pictures.json") << R"({"pictures": []})";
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
    BenchAssets(const BenchAssets&) = delete;
    BenchAssets& operator=(const BenchAssets&) = delete;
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

// One archer drawing its bow, filling the picture the way the lobby's model does.
void BuildCloseUp(engine::World& world)
{
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 3.47f, -9.7f});
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(14.0f), glm::vec3(1, 0, 0)));
    auto& lens = camera.AddComponent<engine::Camera>();
    lens.orthographicSize = 1.3f;
    lens.main = true;
    engine::SceneObject& body = world.CreateObject("Hero");
    body.GetTransform().SetPosition({0, 1.0f, 0});
    body.GetTransform().SetRotation(glm::angleAxis(glm::radians(210.0f), glm::vec3(0, 1, 0)));
    auto& mesh = body.AddComponent<engine::MeshRenderer>();
    mesh.shape = engine::MeshShape::Capsule;
    mesh.color = {0.2f, 0.45f, 0.95f, 1};
    body.AddComponent<engine::Animator>().controller = "Shoot_Bow";
}

constexpr glm::ivec2 kSize{540, 960};

struct Config
{
    std::string name;
    int samples = 0; // asked for
    bool baseline = false;
    bool floor = false;     // the frozen frame of the renderer just above it
    bool asTheGame = false; // default settings
};

const std::vector<Config>& Configs()
{
    static const std::vector<Config> configs = {
        {"today's renderer", 4, true, false, false},
        {"renderer", 4, false, false, false},
        {"practical floor", 4, false, true, false},
        {"today's renderer", 0, true, false, false},
        {"renderer", 0, false, false, false},
        {"practical floor", 0, false, true, false},
        {"renderer as the game makes it", 4, false, false, true},
    };
    return configs;
}

struct Result
{
    double medianMs = 0.0;
    int samplesGiven = 0;
    int triangles = 0;
    int drawCalls = 0;
    size_t uiQuads = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
}

std::vector<Result> Measure(engine::World& world, int repetitions, int frames)
{
    const std::vector<Config>& configs = Configs();
    std::vector<std::unique_ptr<engine::Renderer>> renderers(configs.size());
    for (size_t c = 0; c < configs.size(); ++c)
    {
        const Config& config = configs[c];
        if (config.floor)
        {
            continue;
        }
        engine::RendererSettings settings;
        if (!config.asTheGame)
        {
            settings.samples = config.samples;
            settings.samplesOnSoftware = true;
            settings.baseline = config.baseline;
        }
        renderers[c] = std::make_unique<engine::Renderer>(settings);
        // Warm-up: buffers grow to their size, labels are laid out once.
        for (int i = 0; i < 3; ++i)
        {
            world.Step();
            renderers[c]->Render(world, kSize);
        }
        glFinish();
    }
    // A floor freezes the frame of the renderer listed just before it.
    for (size_t c = 0; c < configs.size(); ++c)
    {
        if (configs[c].floor)
        {
            renderers[c - 1]->FreezeFrame();
        }
    }

    std::vector<std::vector<double>> blocks(configs.size());
    std::vector<Result> results(configs.size());
    for (int rep = 0; rep < repetitions; ++rep)
    {
        for (size_t c = 0; c < configs.size(); ++c)
        {
            engine::Renderer& renderer = configs[c].floor ? *renderers[c - 1] : *renderers[c];
            double total = 0.0;
            for (int f = 0; f < frames; ++f)
            {
                world.Step();
                const auto start = std::chrono::steady_clock::now();
                if (configs[c].floor)
                {
                    renderer.RenderFrozen();
                }
                else
                {
                    renderer.Render(world, kSize);
                }
                glFinish();
                total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            blocks[c].push_back(total / frames * 1000.0);
            results[c].samplesGiven = renderer.Samples();
            results[c].triangles = renderer.LastFrame().triangles;
            results[c].drawCalls = renderer.LastFrame().drawCalls;
            results[c].uiQuads = renderer.LastFrame().uiQuads;
        }
    }
    for (size_t c = 0; c < configs.size(); ++c)
    {
        results[c].medianMs = Median(blocks[c]);
    }
    return results;
}

std::string ResultLine(size_t index, const Result& r)
{
    std::ostringstream out;
    out << "RESULT " << index << ' ' << r.medianMs << ' ' << r.samplesGiven << ' ' << r.triangles << ' '
        << r.drawCalls << ' ' << r.uiQuads;
    return out.str();
}

bool ParseResult(const std::string& line, size_t& index, Result& r)
{
    std::istringstream in(line);
    std::string tag;
    in >> tag >> index >> r.medianMs >> r.samplesGiven >> r.triangles >> r.drawCalls >> r.uiQuads;
    return tag == "RESULT" && !in.fail();
}

std::string ThreadsLabel()
{
    if (const char* threads = std::getenv("LP_NUM_THREADS"); threads && *threads)
    {
        return std::string(threads);
    }
    return std::to_string(std::thread::hardware_concurrency());
}

// The same run on two raster threads, in a process of its own: llvmpipe reads
// LP_NUM_THREADS once, when the first context is made.
std::vector<Result> RunOnTwoThreads(const char* self, int repetitions, int frames, int characters)
{
    std::vector<Result> results(Configs().size());
    setenv("LP_NUM_THREADS", "2", 1);
    const std::string command = std::string("'") + self + "' --child --repetitions " +
                                std::to_string(repetitions) + " --frames " + std::to_string(frames) +
                                " --characters " + std::to_string(characters);
    FILE* pipe = popen(command.c_str(), "r");
    unsetenv("LP_NUM_THREADS");
    if (!pipe)
    {
        std::fprintf(stderr, "cannot start the run on two threads\n");
        return {};
    }
    std::array<char, 512> buffer{};
    bool any = false;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    {
        size_t index = 0;
        Result r;
        if (ParseResult(buffer.data(), index, r) && index < results.size())
        {
            results[index] = r;
            any = true;
        }
    }
    const int status = pclose(pipe);
    if (status != 0 || !any)
    {
        std::fprintf(stderr, "the run on two threads failed (status %d)\n", status);
        return {};
    }
    return results;
}

void PrintTable(const std::vector<Result>& wide, const std::vector<Result>& two,
                const std::string& wideThreads)
{
    const std::vector<Config>& configs = Configs();
    auto row = [&](size_t c, const std::vector<Result>& results) -> const Result& { return results[c]; };
    std::printf("\n%-31s %7s %10s %6s %8s %11s %11s\n", "", "samples", "triangles", "draws", "ui quads",
                (wideThreads + " threads").c_str(), two.empty() ? "" : "2 threads");
    for (size_t c = 0; c < configs.size(); ++c)
    {
        const Result& r = row(c, wide);
        std::printf("%-31s %3d->%-3d %10d %6d %8zu %8.2f ms", configs[c].name.c_str(), configs[c].samples,
                    r.samplesGiven, r.triangles, r.drawCalls, r.uiQuads, r.medianMs);
        if (!two.empty())
        {
            std::printf(" %8.2f ms", row(c, two).medianMs);
        }
        std::printf("\n");
    }
    auto ratios = [&](const char* what, size_t a, size_t b)
    {
        std::printf("%-52s %8.2fx", what, wide[a].medianMs / wide[b].medianMs);
        if (!two.empty())
        {
            std::printf(" %10.2fx", two[a].medianMs / two[b].medianMs);
        }
        std::printf("\n");
    };
    std::printf("\n");
    ratios("renderer / today's renderer, 4 samples", 1, 0);
    ratios("renderer / today's renderer, 0 samples", 4, 3);
    ratios("renderer as the game makes it / today's (4 samples)", 6, 0);
    ratios("renderer / its practical floor, 4 samples", 1, 2);
    ratios("renderer / its practical floor, 0 samples", 4, 5);
}

// The crowd and the close-up, as today's renderer drew them (4 samples, the
// game's setting) and as the renderer draws them for the game now, plus a
// crop of the crowd at three times the size, before beside after.
int WriteScreenshots(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    BenchAssets assets;
    std::map<std::string, engine::RgbaImage> shots;
    for (const bool closeUp : {false, true})
    {
        for (const bool before : {true, false})
        {
            engine::World world(engine::WorldSettings{.assetDir = assets.dir});
            engine::AddSimulationSystems(world);
            engine::AddUiSystems(world);
            if (closeUp)
            {
                BuildCloseUp(world);
            }
            else
            {
                BuildCrowd(world, 200);
            }
            engine::RendererSettings settings;
            settings.baseline = before;
            engine::Renderer renderer(settings);
            world.RunFrames(20);
            renderer.Render(world, kSize);
            const std::string name =
                std::string("render-") + (closeUp ? "closeup-" : "crowd-") + (before ? "before" : "after");
            shots[name] = renderer.ReadPixels();
            std::printf("%s: %d triangles, %d draw calls, %d samples\n", name.c_str(),
                        renderer.LastFrame().triangles, renderer.LastFrame().drawCalls, renderer.Samples());
        }
    }
    // A patch of the crowd with faces, bows and labels, three times the size.
    const glm::ivec2 cropAt(150, 380);
    const int crop = 150;
    const int zoom = 3;
    engine::RgbaImage sideBySide(crop * zoom * 2 + 6, crop * zoom);
    for (int y = 0; y < sideBySide.Height(); ++y)
    {
        for (int x = 0; x < sideBySide.Width(); ++x)
        {
            sideBySide.Set(x, y, glm::u8vec4(255));
        }
    }
    for (int half = 0; half < 2; ++half)
    {
        const engine::RgbaImage& from = shots[half == 0 ? "render-crowd-before" : "render-crowd-after"];
        for (int y = 0; y < crop * zoom; ++y)
        {
            for (int x = 0; x < crop * zoom; ++x)
            {
                sideBySide.Set(half * (crop * zoom + 6) + x, y,
                               from.At(cropAt.x + x / zoom, cropAt.y + y / zoom));
            }
        }
    }
    shots["render-crowd-zoom"] = sideBySide;
    for (const auto& [name, image] : shots)
    {
        std::string error;
        if (!image.WritePng(dir / (name + ".png"), error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

bool ReadInt(std::string_view text, int& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

} // namespace

int main(int argc, char** argv)
{
    int repetitions = 7;
    int frames = 20;
    int characters = 200;
    bool child = false;
    std::optional<std::filesystem::path> screenshots;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--child")
        {
            child = true;
        }
        else if (arg == "--screenshots" && hasValue)
        {
            screenshots = argv[++i];
        }
        else if ((arg == "--repetitions" && hasValue && ReadInt(argv[i + 1], repetitions)) ||
                 (arg == "--frames" && hasValue && ReadInt(argv[i + 1], frames)) ||
                 (arg == "--characters" && hasValue && ReadInt(argv[i + 1], characters)))
        {
            ++i;
        }
        else
        {
            std::fprintf(stderr,
                         "usage: starbadge_render_bench [--repetitions N] [--frames N] [--characters N] "
                         "[--screenshots DIR]\n");
            return 2;
        }
    }
    // The second run's thread count must not fall back on whatever the parent had.
    const bool secondRun = !child && !screenshots && !std::getenv("LP_NUM_THREADS");

    engine::Window::PreferOffscreenWithoutDisplay();
    std::string error;
    auto window = engine::Window::Open(engine::WindowSettings{.hidden = true}, error);
    if (!window)
    {
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return 1;
    }
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    if (screenshots)
    {
        return WriteScreenshots(*screenshots);
    }

    BenchAssets assets;
    std::vector<Result> results;
    {
        engine::World world(engine::WorldSettings{.assetDir = assets.dir});
        engine::AddSimulationSystems(world);
        engine::AddUiSystems(world);
        BuildCrowd(world, characters);
        world.RunFrames(2);
        results = Measure(world, repetitions, frames);
    }
    if (child)
    {
        for (size_t c = 0; c < results.size(); ++c)
        {
            std::printf("%s\n", ResultLine(c, results[c]).c_str());
        }
        return 0;
    }
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("%d characters at %dx%d on %s; median of %d blocks of %d frames each\n", characters, kSize.x,
                kSize.y, rendererName ? rendererName : "?", repetitions, frames);
    window.reset();
    std::vector<Result> two;
    if (secondRun)
    {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        two = RunOnTwoThreads(ec ? argv[0] : self.c_str(), repetitions, frames, characters);
    }
    PrintTable(results, two, ThreadsLabel());
    return 0;
}
