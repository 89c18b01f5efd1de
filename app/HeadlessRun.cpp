/*
 * Steps a World without a window and logs what happens on the way. After each Step, Run lets
 * FollowScene pick up a newly opened scene and its match, makes the frame's press, logs a verdict
 * and, with a script, asks ScriptDone whether to stop. match_ ties these together: FollowScene
 * sets it, LogVerdict clears it, and MatchRunning reads it to keep a scripted run going.
 */
#include "app/HeadlessRun.h"

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/UiDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/SceneSwitch.h"

#include <cstddef>
#include <optional>
#include <string>

namespace app
{

namespace
{
constexpr int DefaultFrames = 600;              // ten seconds of game time
constexpr int ScriptedFrameBound = 60 * 60 * 60; // an hour of game time
} // namespace

HeadlessRun::HeadlessRun(engine::World& world, const AppOptions& options, const engine::InputScript* script)
    : world_(world), options_(options), script_(script)
{
}

int HeadlessRun::Run()
{
    const bool scripted = script_ != nullptr;
    const int frames = options_.frames.value_or(scripted ? ScriptedFrameBound : DefaultFrames);
    engine::UiDriver player(world_);
    FollowScene();
    bool done = false;
    for (int frame = 0; frame < frames && !world_.FatalFailure() && !done; ++frame)
    {
        world_.Step();
        // Comes before ScriptDone, so that a match opened during this Step is already in match_
        // and keeps the run going.
        FollowScene();
        const std::size_t press = static_cast<std::size_t>(frame);
        if (press < options_.presses.size() && !player.Click(options_.presses[press]))
        {
            engine::Log::Format("Headless run: nothing took the press on {0}", options_.presses[press]);
            return 1;
        }
        LogVerdict();
        done = scripted && ScriptDone();
    }
    if (const std::optional<std::string>& failure = world_.FatalFailure())
    {
        engine::Log::Format("Headless run stopped after {0} frames: {1}", world_.Time().FrameCount(), *failure);
        return 1;
    }
    // The frames ran out before the script and the game were done. That is told in the log but is
    // no failure: the status stays 0.
    if (scripted && !done)
    {
        if (MatchRunning())
        {
            engine::Log::Write("The match had no verdict within the frames of the run");
        }
        if (const engine::InputScript* script = script_; script && !script->Finished())
        {
            const std::string_view awaited = script->AwaitedScene();
            engine::Log::Format("The input script had {0} steps left when the frames of the run ran out{1}",
                                script->StepsLeft(),
                                awaited.empty() ? std::string() : ", waiting for scene " + std::string(awaited));
        }
    }
    engine::Log::Format("Headless run finished after {0} frames in scene {1}", world_.Time().FrameCount(),
                        world_.ActiveScene() ? world_.ActiveScene()->Name() : std::string("(none)"));
    return 0;
}

void HeadlessRun::FollowScene()
{
    const engine::Scene* scene = world_.ActiveScene();
    // The unload token tells when the noted scene is gone; comparing names would miss the same
    // scene being opened again. sceneSeen_ covers the time before the first scene, when
    // sceneClosed_ belongs to none.
    if (!scene || (sceneSeen_ && !sceneClosed_.IsCancelled()))
    {
        return;
    }
    sceneSeen_ = true;
    sceneClosed_ = scene->UnloadToken();
    sceneOpenedAt_ = world_.Time().Now();
    engine::Log::Format("Scene {0} opened after {1:.1f} s", scene->Name(), sceneOpenedAt_);
    game::StarBadgeGameMechanic* match = world_.FindFirst<game::StarBadgeGameMechanic>(true);
    // Assigned even when the scene has no match, so the previous scene's match is not carried
    // over.
    match_ = match ? engine::Ref<game::StarBadgeGameMechanic>(*match) : engine::Ref<game::StarBadgeGameMechanic>();
}

void HeadlessRun::LogVerdict()
{
    const game::StarBadgeGameMechanic* match = match_.Get();
    if (!match || !match->HasVerdict())
    {
        return;
    }
    // Reaching the minimum is enough: with a minimum of 3, 2 badges are a defeat and 3 a victory.
    engine::Log::Format("Match over after {0:.1f} s: {1}, {2} badges, star change {3}",
                        world_.Time().Now() - sceneOpenedAt_,
                        match->VerdictBadges() < match->minimumBadgeCountToWin ? "defeat" : "victory",
                        match->VerdictBadges(), match->VerdictStarChange());
    // Without this the same verdict would be logged again on the next frame.
    match_.Reset();
}

bool HeadlessRun::MatchRunning() const
{
    const game::StarBadgeGameMechanic* match = match_.Get();
    return match && !match->HasVerdict();
}

bool HeadlessRun::ScriptDone() const
{
    const engine::InputScript* script = script_;
    // A finished script is not enough, as its last step may have set off a scene switch; the run
    // waits for the new scene, and then for any match FollowScene finds in it.
    return (!script || script->Finished()) && !game::SceneSwitch::IsSwitching(world_) && !MatchRunning();
}

} // namespace app
