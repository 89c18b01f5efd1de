#include "app/GameStart.h"

#include "engine/scene/World.h"
#include "engine/ui/PageView.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/bot/MatchHeroPick.h"
#include "game/progress/LocalClock.h"
#include "game/progress/LocalDateTime.h"
#include "game/progress/RunStartup.h"

#include <cstdio>
#include <optional>
#include <string>

namespace app
{

int StartGame(engine::World& world, const AppOptions& options)
{
    if (options.clock)
    {
        if (const std::optional<game::DateTime> start = game::ParseDateTime(*options.clock))
        {
            world.AddSystem<game::LocalClock>(world, *start);
        }
    }
    const int started = game::RunStartup(world, options.scene);
    if (started != 0)
    {
        return started;
    }
    if (options.hero)
    {
        // Before the first frame, while the scene has not placed its hero yet: the training arena's
        // hero, or the match's, and the match's in every match the run goes on to.
        std::string error;
        bool picked = true;
        if (world.FindFirst<game::ArenaHeroSpawner>(true))
        {
            picked = game::ArenaHeroSpawner::Pick(world, *options.hero, error);
        }
        else
        {
            // A run that starts before any match (the start-up scene, the lobby) learns whether the
            // catalogue has the hero at its first match.
            picked = game::MatchHeroPick::Start(world, *options.hero, error);
        }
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
    return 0;
}

} // namespace app
