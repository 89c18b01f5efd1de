#pragma once
// How every run of the app opens the game once its World is set up: the start-up path (or the
// scene asked for), then the picks the command line makes before the first frame (the hero, the
// tab), and the game's clock when the command line sets it (--clock). A replay opens its world the
// same way, from the arguments its recording kept.
#include "app/AppOptions.h"

namespace engine
{
class World;
}

namespace app
{

// Returns 0, or the process's exit status after writing why the game cannot start.
int StartGame(engine::World& world, const AppOptions& options);

} // namespace app
