#pragma once
// The one way the game moves from scene to scene once it runs (the lobby's play button, the results
// popup): show the loading screen, load the target in the background in single mode and wait for it,
// then hide the loading screen again.
//
// The switch runs as a routine of its own, owned by the World's scheduler rather than by the component
// that asked for it: that component belongs to the scene being replaced and is destroyed by the load,
// and a routine it owned would be cancelled before it could hide the loading screen.
//
// Without a loading screen the switch goes on all the same. A target that fails to load is logged by
// the engine; the current scene keeps running and the loading screen is hidden again.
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
    // Starts a switch to the scene named `sceneName`; the loading screen shows at once.
    static void Start(engine::World& world, std::string sceneName);
    // Starts a switch to the scene at `buildIndex` of the build list (play again: the active one).
    static void Start(engine::World& world, int buildIndex);

  private:
    static engine::Task<void> Run(engine::World& world, std::string sceneName, int buildIndex);
};

} // namespace game
