#pragma once
// The one way the game moves from scene to scene once it runs (the lobby's play button, the results
// popup): show the loading screen, load the target in the background in single mode and wait for it,
// then hide the loading screen again.
//
// The switch runs as a routine of its own, owned by the World's scheduler rather than by the component
// that asked for it: that component belongs to the scene being replaced and is destroyed by the load,
// and a routine it owned would be cancelled before it could hide the loading screen.
//
// One switch at a time: a switch asked for while another is under way (a second tap on play before
// the match has loaded) is refused, so a scene is never loaded twice over.
//
// Without a loading screen the switch goes on all the same. A target that fails to load leaves the
// player on the loading screen, which says why in one line; the same line goes to the log and is
// reported to the World as a fault the game cannot go on from (a headless run ends non-zero with it).
// The scene behind the screen keeps running, but nothing of it can be reached.
#include "engine/routine/Task.h"

#include <string>

namespace engine
{
class World;
}

namespace game
{

class SceneSwitch
{
  public:
    // Starts a switch to the scene named `sceneName`; the loading screen shows at once. False (and
    // nothing done) while another switch of `world` is under way.
    static bool Start(engine::World& world, std::string sceneName);
    // Starts a switch to the scene at `buildIndex` of the build list (play again: the active one).
    static bool Start(engine::World& world, int buildIndex);

    // The switch itself, for a routine that awaits it; it does nothing while another is under way.
    static engine::Task<void> Switch(engine::World& world, std::string sceneName);
    static engine::Task<void> Switch(engine::World& world, int buildIndex);

    // A switch of `world` has started and not finished.
    static bool IsSwitching(const engine::World& world);

  private:
    static engine::Task<void> Run(engine::World& world, std::string sceneName, int buildIndex);
};

} // namespace game
