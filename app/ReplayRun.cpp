/*
 * Rebuilds the start of a recorded run and plays its input back in a new World. ReplayRecording
 * parses the recorded start words with ParseOptions, writes the recorded preferences into a
 * ScratchFolder, opens the game through StartGame and hands the recording to an InputReplayer,
 * whose outcome decides the status. The preferences file has to be written before Preferences is
 * made on that folder.
 */
#include "app/ReplayRun.h"

#include "app/GameStart.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/World.h"
#include "game/GameSetup.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace app
{

namespace
{

// The replay's own preferences folder, gone with the replay.
class ScratchFolder
{
  public:
    // The process id keeps replays running at the same time apart. Clearing first removes what an
    // earlier process with the same id may have left, so old files do not mix with the recorded
    // preferences.
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() / fmt::format("starbadge-replay-{}", ::getpid()))
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ~ScratchFolder()
    {
        // With an error_code, remove_all reports a file error here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace

int ReplayRecording(const AppOptions& options)
{
    const std::string file = *options.replay;
    std::string error;
    std::optional<engine::InputRecording> recording = engine::InputRecording::Read(file, error);
    if (!recording)
    {
        std::fprintf(stderr, "starbadge: %s\n", error.c_str());
        return 2;
    }
    // ParseOptions starts reading at argv[1], so a program name has to come first: a start of
    // --scene Arena makes an argc of 3.
    std::vector<std::string> words{"starbadge"};
    words.insert(words.end(), recording->start.begin(), recording->start.end());
    std::vector<char*> argv;
    for (std::string& word : words)
    {
        // Points into the strings held by words, so words must not grow or change until
        // ParseOptions has returned.
        argv.push_back(word.data());
    }
    std::optional<AppOptions> start = ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
    if (!start)
    {
        std::fprintf(stderr, "starbadge: %s: its start does not read: %s\n", file.c_str(), error.c_str());
        return 2;
    }
    // StartArguments leaves the asset folder out, so it comes from the replay's own command line.
    start->assetDir = options.assetDir;
    start->headless = true;

    // Declared ahead of the World so that it is destroyed after it, on the early returns too.
    ScratchFolder scratch;
    if (std::optional<std::string> fault = engine::CreateDirectories(scratch.Path(), 0700))
    {
        std::fprintf(stderr, "starbadge: %s\n", fault->c_str());
        return 2;
    }
    if (std::optional<std::string> fault = engine::WriteFileAtomically(
            scratch.Path() / engine::Preferences::kFileName, recording->preferences, 0600))
    {
        std::fprintf(stderr, "starbadge: %s\n", fault->c_str());
        return 2;
    }

    // Taken now because the recording is moved into the replayer, and the count is printed after
    // that.
    const size_t frames = recording->frames.size();
    const std::string recordedData = recording->data;
    int status = 0;
    {
        engine::WorldSettings settings;
        if (!start->assetDir.empty())
        {
            settings.assetDir = start->assetDir;
        }
        // Seed and frame length have to be the recorded ones, or the same input could lead to
        // other digests.
        settings.seed = recording->seed;
        settings.deterministic = true;
        settings.frameDuration = recording->step;
        settings.preferences = std::make_shared<engine::Preferences>(scratch.Path());
        engine::World world(settings);
        game::InstallGame(world);
        const std::string data = engine::InputRecording::DigestOfFolder(world.AssetDir());
        // Different assets bring a warning only: the replay still runs, and its frames decide the
        // status.
        if (data != recordedData)
        {
            // Said first: a difference further down is then no mystery.
            std::fprintf(stderr, "starbadge: the assets in %s are not those %s was recorded with (%s, not %s)\n",
                         world.AssetDir().c_str(), file.c_str(), data.c_str(), recordedData.c_str());
        }
        if (const int started = StartGame(world, *start); started != 0)
        {
            return started;
        }
        engine::InputReplayer& replayer = world.AddSystem<engine::InputReplayer>(world, std::move(*recording));
        const engine::InputReplayer::Outcome outcome = replayer.Run();
        if (!outcome.firstDifference)
        {
            std::printf("Replay of %s identical: %zu frames, %.1f s of game time, last digest %016llx\n",
                        file.c_str(), frames, world.Time().Now(),
                        static_cast<unsigned long long>(world.StateChecksum()));
        }
        else
        {
            // When the replayer gives a problem text, that is shown in place of the two digests.
            const std::string detail =
                outcome.problem.empty()
                    ? fmt::format("recorded digest {:016x}, replayed {:016x}", outcome.expected, outcome.actual)
                    : outcome.problem;
            std::printf("Replay of %s differs from frame %lld of %zu on: %s\n", file.c_str(),
                        *outcome.firstDifference, frames, detail.c_str());
            status = 1;
        }
    }
    return status;
}

} // namespace app
