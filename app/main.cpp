// starbadge: the game's executable. In a window when a display is present,
// or headless (--headless) for bots, smoke runs and scene dumps.
#include "app/AppOptions.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputScript.h"
#include "engine/input/UiDriver.h"
#include "engine/scene/World.h"
#include "engine/ui/PageView.h"
#include "game/GameSetup.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/match/StarBadgeGameMechanic.h"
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

    if (options.input)
    {
        std::string error;
        std::optional<std::vector<engine::InputScript::Step>> steps = engine::InputScript::Read(*options.input, error);
        if (!steps)
        {
            std::fprintf(stderr, "starbadge: %s\n", error.c_str());
            return 2;
        }
        world.CreateObject("Input Script").AddComponent<engine::InputScript>().SetSteps(std::move(*steps));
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
        // Headless play: the frames asked for (ten seconds of game time by default), unless the game
        // gets stuck on a fault first (a scene that would not load): no point playing on. A scripted
        // match plays on to its verdict, the frames (or an hour of game time) being only a bound.
        const int frames = options.frames.value_or(options.input ? 60 * 60 * 60 : 600);
        engine::UiDriver player(world);
        for (int frame = 0; frame < frames && !world.FatalFailure(); ++frame)
        {
            world.Step();
            const size_t press = static_cast<size_t>(frame);
            if (press < options.presses.size() && !player.Click(options.presses[press]))
            {
                engine::Log::Format("Headless run: nothing took the press on {0}", options.presses[press]);
                return 1;
            }
            const game::StarBadgeGameMechanic* match =
                options.input ? world.FindFirst<game::StarBadgeGameMechanic>() : nullptr;
            if (match && match->HasVerdict())
            {
                engine::Log::Format("Match over after {0:.1f} s: {1}, {2} badges, star change {3}", world.Time().Now(),
                                    match->VerdictBadges() < match->minimumBadgeCountToWin ? "defeat" : "victory",
                                    match->VerdictBadges(), match->VerdictStarChange());
                break;
            }
            if (options.input && frame + 1 == frames)
            {
                engine::Log::Write("The match had no verdict within the frames of the run");
            }
        }
        if (const std::optional<std::string>& failure = world.FatalFailure())
        {
            engine::Log::Format("Headless run stopped after {0} frames: {1}", world.Time().FrameCount(),
                                *failure);
            return 1;
        }
        engine::Log::Format("Headless run finished after {0} frames in scene {1}", world.Time().FrameCount(),
                            world.ActiveScene() ? world.ActiveScene()->Name() : std::string("(none)"));
        return 0;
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
