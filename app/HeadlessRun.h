#pragma once
// The game without a window (--headless): frames stepped as fast as they come, for smoke runs,
// scripted players and bots.
//
// A run plays the frames asked for (ten seconds of game time by default) and stops early on a
// fault the game cannot go on from (a scene that would not load), with a non-zero status naming
// it. With an input script it plays through as many scenes as the script goes, and ends once the
// script is done and the game has settled: no scene switch under way and no match left without
// its verdict (a match the script leaves still running plays on to its verdict). The frames, an
// hour of game time unless given, are then only a bound.
//
// Each scene the run sees open and each match verdict is written to the log, so a run's log reads
// as the road the player took.
#include "app/AppOptions.h"

#include "engine/core/Cancellation.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine
{
class InputScript;
class World;
} // namespace engine

namespace game
{
class StarBadgeGameMechanic;
}

namespace app
{

class HeadlessRun
{
  public:
    // `script` is the input script playing in `world` (one of its systems), if any.
    HeadlessRun(engine::World& world, const AppOptions& options, const engine::InputScript* script);

    // Plays the run; returns the process's exit status.
    int Run();

  private:
    // Notes a newly opened scene and the match it holds.
    void FollowScene();
    void LogVerdict();
    // The script has played every step and the game has nothing left under way.
    bool ScriptDone() const;
    bool MatchRunning() const;

    engine::World& world_;
    const AppOptions& options_;
    const engine::InputScript* script_;
    engine::CancellationToken sceneClosed_;
    bool sceneSeen_ = false;
    double sceneOpenedAt_ = 0.0;
    // The open scene's match until its verdict is logged.
    engine::Ref<game::StarBadgeGameMechanic> match_;
};

} // namespace app
