// Whole matches of the shipped "Game" scene played headless with the walkabout input script, the
// way `starbadge --headless --scene Game --input tests/data/match-walkabout.json` plays one: the
// same seed, fixed 1/60 s frames, the first verdict ends it. What it reports:
//   sim_x_realtime  simulated seconds per wall second over the timed iterations
//   heap_peak_MB    the most heap held at once during a match (the counting operator new of this
//                   binary, see HeapCounter.h)
//   rss_peak_MB     the process's peak resident size so far (getrusage); run one benchmark per
//                   process (--benchmark_filter) for it to be that benchmark's own
// and, in its label, the verdict and a checksum of every object's name, activity and position at
// the verdict: a faster engine must play the very same match.
// Back to back, one World plays several matches, reloading the scene after each verdict as the
// results popup's replay does; the heap held at the start and the peak of the first and the last
// match show whether memory grows from match to match.
// The bot's matches are played as `starbadge --headless --bot --matches N --hero H --seed 1` plays
// them: the start-up path into the lobby, then the bot's runner at the controls, through the lobby
// and back. Their label carries what the bot's JSON line says of the (last) match, and the checksum
// of the scene at its verdict.
#include "HeapCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldSystem.h"
#include "game/GameSetup.h"
#include "game/bot/BotMatchRunner.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/LocalClock.h"
#include "game/progress/LocalDateTime.h"
#include "game/progress/RunStartup.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

constexpr int kFrameBound = 60 * 60 * 60; // an hour of game time, as the app allows a scripted run
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr const char* kBotClock = "2026-01-05T12:00:00+00:00";

struct MatchEnd
{
    double simSeconds = 0.0;
    int32_t badges = 0;
    int32_t starChange = 0;
    bool victory = false;
    uint64_t checksum = 0;
};

const std::vector<engine::InputScript::Step>& Script()
{
    static const std::vector<engine::InputScript::Step> steps = []
    {
        std::string error;
        std::optional<std::vector<engine::InputScript::Step>> read =
            engine::InputScript::Read(STARBADGE_MATCH_SCRIPT, error);
        if (!read)
        {
            throw std::runtime_error(error);
        }
        return *read;
    }();
    return steps;
}

// A fresh device: a World with the game installed and its own empty data folder, removed after.
class Device
{
  public:
    Device()
    {
        std::random_device rd;
        dataDir_ = std::filesystem::temp_directory_path() / fmt::format("starbadge-match-bench-{}", rd());
        engine::WorldSettings settings;
        settings.deterministic = true;
        settings.seed = 1;
        settings.preferences = std::make_shared<engine::Preferences>(dataDir_);
        world_ = std::make_unique<engine::World>(settings);
        game::InstallGame(*world_);
    }
    ~Device()
    {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    engine::World& World() { return *world_; }

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::World> world_;
};

uint64_t Mix(uint64_t hash, uint64_t value)
{
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i)
    {
        hash = (hash ^ ((value >> (8 * i)) & 0xffu)) * 0x100000001b3ull;
    }
    return hash;
}

uint64_t Checksum(const engine::SceneObject& object, uint64_t hash)
{
    if (object.IsDestroyed())
    {
        return hash;
    }
    for (char c : object.Name())
    {
        hash = Mix(hash, static_cast<unsigned char>(c));
    }
    const glm::vec3 p = object.GetTransform().Position();
    hash = Mix(hash, object.ActiveInHierarchy() ? 1 : 0);
    for (int axis = 0; axis < 3; ++axis)
    {
        hash = Mix(hash, std::bit_cast<uint32_t>(p[axis]));
    }
    for (const engine::Transform* child : object.GetTransform().Children())
    {
        hash = Checksum(child->Object(), hash);
    }
    return hash;
}

uint64_t SceneChecksum(const engine::World& world)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    if (const engine::Scene* scene = world.ActiveScene())
    {
        for (const engine::SceneObject* root : scene->Roots())
        {
            hash = Checksum(*root, hash);
        }
    }
    return hash;
}

// Opens the match (through the game's start-up path the first time, as `--scene Game` does; by a
// reload after that) and starts the input script on it.
void StartMatch(engine::World& world, bool first)
{
    if (first)
    {
        if (game::RunStartup(world, std::string("Game")) != 0)
        {
            throw std::runtime_error("the Game scene did not start");
        }
    }
    else if (const engine::LoadResult loaded = world.LoadScene("Game"); !loaded)
    {
        throw std::runtime_error(loaded.error);
    }
    // The script is one of the world's systems: it is started afresh for each match.
    if (engine::InputScript* script = world.GetSystem<engine::InputScript>())
    {
        script->SetSteps(Script());
    }
    else
    {
        world.AddSystem<engine::InputScript>(world, Script());
    }
}

MatchEnd PlayToVerdict(engine::World& world)
{
    const double start = world.Time().Now();
    for (int frame = 0; frame < kFrameBound; ++frame)
    {
        world.Step();
        const game::StarBadgeGameMechanic* match = world.FindFirst<game::StarBadgeGameMechanic>();
        if (match && match->HasVerdict())
        {
            MatchEnd end;
            end.simSeconds = world.Time().Now() - start;
            end.badges = match->VerdictBadges();
            end.starChange = match->VerdictStarChange();
            end.victory = match->VerdictBadges() >= match->minimumBadgeCountToWin;
            end.checksum = SceneChecksum(world);
            return end;
        }
    }
    throw std::runtime_error("the match had no verdict within an hour of game time");
}

std::string Describe(const MatchEnd& end)
{
    return fmt::format("{:.1f} s: {}, {} badges, star change {}, checksum {:016x}", end.simSeconds,
                       end.victory ? "victory" : "defeat", end.badges, end.starChange, end.checksum);
}

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / kMegabyte;
}

// What matches played back to back in one world report: the rate, the heap held as the first and
// the last match start, the peaks of those two and of all, and the process's peak resident size.
void SetBackToBackCounters(benchmark::State& state, double simulated, const std::vector<size_t>& startLive,
                           const std::vector<size_t>& peaks)
{
    state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["start_MB_first"] = static_cast<double>(startLive.front()) / kMegabyte;
    state.counters["start_MB_last"] = static_cast<double>(startLive.back()) / kMegabyte;
    state.counters["heap_peak_MB_first"] = static_cast<double>(peaks.front()) / kMegabyte;
    state.counters["heap_peak_MB_last"] = static_cast<double>(peaks.back()) / kMegabyte;
    state.counters["heap_peak_MB_max"] =
        static_cast<double>(*std::max_element(peaks.begin(), peaks.end())) / kMegabyte;
    state.counters["rss_peak_MB"] = PeakRssMegabytes();
}

void BM_WholeMatch(benchmark::State& state)
{
    // The game logs every hit; the terminal must not be what is measured.
    engine::Log::SetEchoToStderr(false);
    double simulated = 0.0;
    size_t peak = 0;
    MatchEnd last;
    for (auto _ : state)
    {
        matchbench::HeapCounter::ResetPeak();
        Device device;
        StartMatch(device.World(), true);
        last = PlayToVerdict(device.World());
        simulated += last.simSeconds;
        peak = std::max(peak, matchbench::HeapCounter::Peak());
    }
    state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["heap_peak_MB"] = static_cast<double>(peak) / kMegabyte;
    state.counters["rss_peak_MB"] = PeakRssMegabytes();
    state.SetLabel(Describe(last));
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_MatchesBackToBack(benchmark::State& state)
{
    engine::Log::SetEchoToStderr(false);
    const int matches = static_cast<int>(state.range(0));
    double simulated = 0.0;
    std::vector<size_t> startLive;
    std::vector<size_t> peaks;
    MatchEnd last;
    for (auto _ : state)
    {
        startLive.clear();
        peaks.clear();
        Device device;
        for (int m = 0; m < matches; ++m)
        {
            matchbench::HeapCounter::ResetPeak();
            StartMatch(device.World(), m == 0);
            startLive.push_back(matchbench::HeapCounter::Live());
            last = PlayToVerdict(device.World());
            simulated += last.simSeconds;
            peaks.push_back(matchbench::HeapCounter::Peak());
        }
    }
    SetBackToBackCounters(state, simulated, startLive, peaks);
    state.SetLabel("last match " + Describe(last));
}
BENCHMARK(BM_MatchesBackToBack)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// Notes the heap held when each new match scene plays its first frame, and the most held during the
// match before it. It only reads the scene.
class MatchStartWatch : public engine::WorldSystem
{
  public:
    explicit MatchStartWatch(engine::World& world) : world_(world) {}

    void FrameStart() override
    {
        game::StarBadgeGameMechanic* match = world_.FindFirst<game::StarBadgeGameMechanic>();
        if (!match || match == match_.Get())
        {
            return;
        }
        if (!startLive.empty())
        {
            peaks.push_back(matchbench::HeapCounter::Peak());
        }
        match_ = engine::Ref<game::StarBadgeGameMechanic>(*match);
        matchbench::HeapCounter::ResetPeak();
        startLive.push_back(matchbench::HeapCounter::Live());
    }
    // The last match's peak, once the run is over.
    void Finish() { peaks.push_back(matchbench::HeapCounter::Peak()); }

    std::vector<size_t> startLive;
    std::vector<size_t> peaks;

  private:
    engine::World& world_;
    engine::Ref<game::StarBadgeGameMechanic> match_;
};

// Plays `matches` bot matches on the device from its start-up path, as the app's --bot does;
// without a hero the bot plays whichever the lobby has selected. The dates the game reads start at
// a fixed moment (as `--clock 2026-01-05T12:00:00+00:00` would), so the matches do not depend on the day
// the benchmark runs.
std::vector<game::BotMatchRecord> PlayBotMatches(engine::World& world, int matches,
                                                const std::optional<std::string>& hero)
{
    const std::optional<game::DateTime> start = game::ParseDateTime(kBotClock);
    if (!start)
    {
        throw std::runtime_error("the bot benchmark's clock does not read");
    }
    world.AddSystem<game::LocalClock>(world, *start);
    if (game::RunStartup(world) != 0)
    {
        throw std::runtime_error("the game did not start");
    }
    std::vector<game::BotMatchRecord> records;
    game::BotMatchRunner runner(
        world,
        {.matches = matches,
         .seed = 1,
         .hero = hero,
         .onRecord = [&records](const game::BotMatchRecord& record) { records.push_back(record); }},
        [](const std::string&) {});
    std::string error;
    if (runner.Run(error) != 0)
    {
        throw std::runtime_error("the bot's run failed: " + error);
    }
    return records;
}

std::string Describe(const game::BotMatchRecord& record, uint64_t checksum)
{
    return fmt::format("{} {:.1f} s: {}, {} badges, stars {} to {}, damage {}/{}, level {}, checksum {:016x}",
                       record.hero, record.matchTime, record.result, record.badges, record.starsBefore,
                       record.starsAfter, record.damageDealt, record.damageTaken, record.level, checksum);
}

void BM_BotMatch(benchmark::State& state, const char* hero)
{
    engine::Log::SetEchoToStderr(false);
    double simulated = 0.0;
    size_t peak = 0;
    std::string label;
    for (auto _ : state)
    {
        matchbench::HeapCounter::ResetPeak();
        Device device;
        const std::vector<game::BotMatchRecord> records = PlayBotMatches(device.World(), 1, std::string(hero));
        simulated += records.back().matchTime;
        peak = std::max(peak, matchbench::HeapCounter::Peak());
        label = Describe(records.back(), SceneChecksum(device.World()));
    }
    // Game seconds of the match itself: the lobby before it is played but not counted.
    state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["heap_peak_MB"] = static_cast<double>(peak) / kMegabyte;
    state.counters["rss_peak_MB"] = PeakRssMegabytes();
    state.SetLabel(label);
}
BENCHMARK_CAPTURE(BM_BotMatch, warrior, "warrior")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_BotMatch, archer, "archer")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_BotMatch, caster, "caster")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

void BM_BotMatchesBackToBack(benchmark::State& state)
{
    engine::Log::SetEchoToStderr(false);
    const int matches = static_cast<int>(state.range(0));
    double simulated = 0.0;
    std::vector<size_t> startLive;
    std::vector<size_t> peaks;
    std::string label;
    for (auto _ : state)
    {
        Device device;
        MatchStartWatch& watch = device.World().AddSystem<MatchStartWatch>(device.World());
        const std::vector<game::BotMatchRecord> records = PlayBotMatches(device.World(), matches, std::nullopt);
        watch.Finish();
        for (const game::BotMatchRecord& record : records)
        {
            simulated += record.matchTime;
        }
        int victories = 0;
        for (const game::BotMatchRecord& record : records)
        {
            victories += record.result == "victory" ? 1 : 0;
        }
        startLive = watch.startLive;
        peaks = watch.peaks;
        label = fmt::format("{} victories; last match {}", victories,
                            Describe(records.back(), SceneChecksum(device.World())));
    }
    if (startLive.empty() || peaks.empty())
    {
        state.SkipWithError("no match was seen starting");
        return;
    }
    SetBackToBackCounters(state, simulated, startLive, peaks);
    state.SetLabel(label);
}
BENCHMARK(BM_BotMatchesBackToBack)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
