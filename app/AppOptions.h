#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app
{

struct AppOptions
{
    bool headless = false;
    bool help = false;
    bool bot = false; // the bot plays (--headless): matches back to back, a JSON line each
    int matches = 1;
    std::optional<std::string> dataDir;
    std::string assetDir;
    std::optional<std::string> dumpScene;
    std::optional<std::string> scene;
    std::optional<std::string> hero;  // catalogue id of the hero the scene's hero spawner makes
    std::optional<std::string> input; // input script file: timed stick positions and clicks
    std::optional<std::string> screenshot;
    std::optional<int> tab; // page of the scene's tab menu to open at start (with --scene)
    std::optional<int> frames;
    std::optional<int> fps; // the window's frame cap; 0 for none; nothing: vsync (or 60)
    // UI objects (paths from the top of the scene) a headless run clicks, one a frame from the end of
    // its first frame on: a scripted player.
    std::vector<std::string> presses;
    unsigned long long seed = 1;
    // Frames of exactly 1/60 s in the window too (always so headless, and whenever recording).
    bool fixedStep = false;
    std::optional<std::string> record; // file to write the run's inputs and per-frame digests to
    std::optional<std::string> replay; // recording to play back headless and check
    std::optional<std::string> wav;    // headless: the run's sound, written to this WAV file at the end
    // The moment the game's clock reads at the start, as ISO 8601 text; it runs on with game time.
    // Nothing: the device's clock (a window), or the moment the run started (headless, recorded).
    std::optional<std::string> clock;
};

// The options that shape how a run starts (its scene, hero, tab), as arguments a recording keeps so
// that its replay starts the same way.
std::vector<std::string> StartArguments(const AppOptions& options);

// Reads the command line; on a bad argument returns nothing and sets `error`.
std::optional<AppOptions> ParseOptions(int argc, char** argv, std::string& error);
std::string Usage();

} // namespace app
