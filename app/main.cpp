// starbadge: the game's executable. In a window when a display is present,
// or headless (--headless) for bots, smoke runs and scene dumps.
#include "app/AppOptions.h"
#include "app/GameStart.h"
#include "app/HeadlessRun.h"
#include "app/ReplayRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WaveFile.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"
#include "game/GameSetup.h"
#include "game/audio/GameAudio.h"
#include "game/bot/BotMatchRunner.h"
#include "game/feel/GameFeel.h"
#include "game/progress/LocalDateTime.h"
#include "game/settings/GameSettings.h"

#if STARBADGE_HAVE_RENDER
#include "engine/render/FrontEnd.h"
#endif
#if STARBADGE_HAVE_OPENAL
#include "engine/audio/openal/OpenAlOutput.h"
#endif

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace
{

// Matches played by the bot, one JSON line each on stdout.
int RunBot(engine::World& world, const app::AppOptions& options)
{
    // The game's own lines would bury the match lines, and cost time in long runs.
    engine::Log::SetEchoToStderr(false);
    game::BotMatchRunner runner(
        world,
        {.matches = options.matches,
         .seed = options.seed,
         .hero = options.hero,
         .replayMatch = options.scene == std::optional<std::string>("Game"),
         .skill =
             game::BotSkill::Named(options.botSkill.value_or("skilled")).value_or(game::BotSkill::Skilled())},
        [](const std::string& line)
        {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    std::string error;
    const int status = runner.Run(error);
    if (status != 0)
    {
        std::fprintf(stderr, "starbadge: %s\n", error.c_str());
    }
    return status;
}

// A save that failed must not pass unseen in any mode. The log says each cause once as it happens
// and the bot's lines carry them, but the bot's log is off the screen: its run's end names each cause
// on stderr, any other run's end counts them, and the exit status is non-zero either way.
int ReportFailedSaves(engine::Preferences& prefs, const app::AppOptions& options, int status)
{
    prefs.Flush();
    if (prefs.FailedSaveCount() == 0)
    {
        return status;
    }
    if (options.bot)
    {
        for (const engine::Preferences::SaveFailure& failure : prefs.SaveFailures())
        {
            std::fprintf(stderr, "starbadge: %s could not be saved (%zu tr%s): %s\n",
                         prefs.FilePath().c_str(), failure.count, failure.count == 1 ? "y" : "ies",
                         failure.cause.c_str());
        }
    }
    else
    {
        std::fprintf(stderr, "starbadge: %zu tr%s to save %s failed; what they held is lost\n",
                     prefs.FailedSaveCount(), prefs.FailedSaveCount() == 1 ? "y" : "ies",
                     prefs.FilePath().c_str());
    }
    return status != 0 ? status : 1;
}

int Play(engine::World& world, const app::AppOptions& options, const engine::InputScript* script)
{
    if (options.screenshot)
    {
#if STARBADGE_HAVE_RENDER
        engine::FrontEndOptions screen;
        if (options.screen)
        {
            screen.width = options.screen->first;
            screen.height = options.screen->second;
        }
        return engine::RunScreenshot(world, *options.screenshot, options.frames.value_or(60), screen);
#else
        std::fprintf(stderr, "starbadge: this build has no renderer; --screenshot is unavailable\n");
        return 2;
#endif
    }
    if (options.headless)
    {
        engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>();
        engine::RecordingOutput* recording = nullptr;
        if (options.wav && audio)
        {
            auto output = std::make_unique<engine::RecordingOutput>(engine::SoundBank::kSampleRate);
            recording = output.get();
            audio->SetOutput(std::move(output));
        }
        const int status = app::HeadlessRun(world, options, script).Run();
        if (recording)
        {
            std::string error;
            if (!engine::WriteWaveFile(*options.wav, recording->Samples(), recording->SampleRate(), error))
            {
                std::fprintf(stderr, "starbadge: %s\n", error.c_str());
                return status != 0 ? status : 1;
            }
            engine::Log::Format("Sound written to {0}", *options.wav);
        }
        return status;
    }
#if STARBADGE_HAVE_RENDER
#if STARBADGE_HAVE_OPENAL
    if (engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>())
    {
        engine::OpenAlOutput::ConnectTo(*audio);
    }
#endif
    // Fixed 1/60 s frames are real time only at 60 frames a second, whatever the display's refresh.
    const bool fixed = options.fixedStep || options.record.has_value();
    std::optional<int> fps = options.fps;
    if (!fps && fixed)
    {
        fps = 60;
    }
    else if (!fps)
    {
        // The player's cap from the settings; the command line's wins.
        if (const int cap = game::GameSettings::Load(world.Prefs()).frameCap; cap > 0)
        {
            fps = cap;
        }
    }
    return engine::RunWindow(world, engine::FrontEndOptions{.fps = fps});
#else
    std::fprintf(stderr, "starbadge: this build has no renderer; run with --headless\n");
    return 2;
#endif
}

int Run(app::AppOptions options)
{
    engine::WorldSettings settings;
    if (!options.assetDir.empty())
    {
        settings.assetDir = options.assetDir;
    }
    settings.seed = options.seed;
    // A recorded run is replayed in 1/60 s frames, so it is played in them, window or not.
    settings.deterministic =
        options.headless || options.screenshot.has_value() || options.fixedStep || options.record.has_value();
    // Such a run reads its dates from a clock that runs with game time from the moment it started, so
    // a bot's night-long run and its replay see the same days; a player in the window without a
    // recording reads the device's clock as it is.
    if (!options.clock && (options.headless || options.screenshot || options.record))
    {
        options.clock = game::FormatLocalDateTime(game::LocalNow());
    }
    settings.preferences = std::make_shared<engine::Preferences>(engine::ResolveDataDir(options.dataDir));
    engine::World world(settings);
    game::InstallGame(world);
    // The bot plays to nobody and thousands of matches a night: it goes without sound and feel.
    if (!options.bot && !options.dumpScene)
    {
        game::InstallAudio(world);
        game::InstallFeel(world);
    }

    if (options.dumpScene)
    {
        engine::LoadResult result = world.LoadScene(*options.dumpScene);
        if (!result)
        {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            return 1;
        }
        std::fputs(world.DumpScenes().c_str(), stdout);
        return 0;
    }

    engine::InputRecorder* recorder = nullptr;
    if (options.record)
    {
        // What the run starts from, taken before the game has read or written anything.
        engine::InputRecording opening;
        opening.seed = options.seed;
        opening.start = app::StartArguments(options);
        opening.preferences = settings.preferences->Contents();
        opening.data = engine::InputRecording::DigestOfFolder(world.AssetDir());
        recorder = &world.AddSystem<engine::InputRecorder>(world, std::move(opening));
    }

    if (const int started = app::StartGame(world, options); started != 0)
    {
        return started;
    }

    int status = 0;
    if (options.bot)
    {
        status = RunBot(world, options);
    }
    else
    {
        const engine::InputScript* script = nullptr;
        if (options.input)
        {
            std::string error;
            std::optional<std::vector<engine::InputScript::Step>> steps =
                engine::InputScript::Read(*options.input, error);
            if (!steps || !engine::InputScript::CheckScenes(*steps, world.BuildList(), *options.input, error))
            {
                std::fprintf(stderr, "starbadge: %s\n", error.c_str());
                return 2;
            }
            script = &world.AddSystem<engine::InputScript>(world, std::move(*steps));
        }
        status = Play(world, options, script);
    }
    if (recorder)
    {
        std::string error;
        if (!recorder->Recording().Write(*options.record, error))
        {
            std::fprintf(stderr, "starbadge: the recording was not written: %s\n", error.c_str());
            return status != 0 ? status : 1;
        }
        engine::Log::Format("Recorded {0} frames to {1}", recorder->Recording().frames.size(),
                            *options.record);
        if (options.bot)
        {
            // The bot's run keeps the log off the screen; where its recording went is still worth a line.
            std::fprintf(stderr, "starbadge: recorded %zu frames to %s\n",
                         recorder->Recording().frames.size(), options.record->c_str());
        }
    }
    return ReportFailedSaves(*settings.preferences, options, status);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<app::AppOptions> options = app::ParseOptions(argc, argv, error);
    if (!options)
    {
        std::fprintf(stderr, "starbadge: %s\n%s", error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (options->help)
    {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    try
    {
        return options->replay ? app::ReplayRecording(*options) : Run(*options);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "starbadge: fatal error: %s\n", e.what());
        return 1;
    }
}
