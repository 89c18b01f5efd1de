// starbadge: the game's executable. In a window when a display is present,
// or headless (--headless) for bots, smoke runs and scene dumps.
#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"
#include "engine/ui/PageView.h"
#include "game/GameSetup.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/bot/BotMatchRunner.h"
#include "game/spawning/PlayerSpawner.h"
#include "game/progress/RunStartup.h"

#if STARBADGE_HAVE_RENDER
#include "engine/render/FrontEnd.h"
#endif

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace
{

// Matches played by the bot, one JSON line each on stdout.
int RunBot(engine::World& world, const app::AppOptions& options)
{
    // The game's own lines would bury the match lines, and cost time in long runs.
    engine::Log::SetEchoToStderr(false);
    game::BotMatchRunner runner(world,
                                {.matches = options.matches,
                                 .seed = options.seed,
                                 .hero = options.hero,
                                 .replayMatch = options.scene == std::optional<std::string>("Game")},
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

int Run(const app::AppOptions& options)
{
    engine::WorldSettings settings;
    if (!options.assetDir.empty())
    {
        settings.assetDir = options.assetDir;
    }
    settings.seed = options.seed;
    settings.deterministic = options.headless || options.screenshot.has_value();
    settings.preferences = std::make_shared<engine::Preferences>(engine::ResolveDataDir(options.dataDir));
    engine::World world(settings);
    game::InstallGame(world);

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

    const int started = game::RunStartup(world, options.scene);
    if (started != 0)
    {
        return started;
    }
    if (options.bot)
    {
        return RunBot(world, options);
    }
    if (options.hero)
    {
        // Before the first frame, while the scene has not placed its hero yet: the training arena's
        // hero, or the match's player spawner.
        std::string error;
        const bool picked = world.FindFirst<game::ArenaHeroSpawner>(true) || !world.FindFirst<game::PlayerSpawner>(true)
                                ? game::ArenaHeroSpawner::Pick(world, *options.hero, error)
                                : game::PlayerSpawner::Pick(world, *options.hero, error);
        if (!picked)
        {
            std::fprintf(stderr, "starbadge: %s\n", error.c_str());
            return 2;
        }
    }

    if (options.tab)
    {
        // Only a scene opened with --scene is there before the first frame; the lobby reached through the
        // start-up scene arrives later.
        engine::PageView* menu = options.scene ? world.FindFirst<engine::PageView>(true) : nullptr;
        if (!menu || *options.tab >= menu->PageCount())
        {
            std::fprintf(stderr,
                         "starbadge: --tab %d needs --scene naming a scene whose tab menu (PageView) has "
                         "that page\n",
                         *options.tab);
            return 2;
        }
        menu->SetPage(*options.tab, false);
    }

    engine::Ref<engine::InputScript> script;
    if (options.input)
    {
        std::string error;
        std::optional<std::vector<engine::InputScript::Step>> steps = engine::InputScript::Read(*options.input, error);
        if (!steps || !engine::InputScript::CheckScenes(*steps, world.BuildList(), *options.input, error))
        {
            std::fprintf(stderr, "starbadge: %s\n", error.c_str());
            return 2;
        }
        engine::InputScript& played = world.CreateObject("Input Script").AddComponent<engine::InputScript>();
        played.SetSteps(std::move(*steps));
        script = engine::Ref<engine::InputScript>(played);
    }

    if (options.screenshot)
    {
#if STARBADGE_HAVE_RENDER
        return engine::RunScreenshot(world, *options.screenshot, options.frames.value_or(60));
#else
        std::fprintf(stderr, "starbadge: this build has no renderer; --screenshot is unavailable\n");
        return 2;
#endif
    }
    if (options.headless)
    {
        return app::HeadlessRun(world, options, script).Run();
    }
#if STARBADGE_HAVE_RENDER
    return engine::RunWindow(world, engine::FrontEndOptions{.fps = options.fps});
#else
    std::fprintf(stderr, "starbadge: this build has no renderer; run with --headless\n");
    return 2;
#endif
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
        return Run(*options);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "starbadge: fatal error: %s\n", e.what());
        return 1;
    }
}
