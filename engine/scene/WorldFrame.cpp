// The frame loop: game time, the physics phase (fixed steps), updates,
// routines, systems, late updates and the end of frame, in the order World.h
// lists. Each list is walked by index over the length it had when its phase
// began, so what a hook adds waits for the next pass.
#include "engine/scene/World.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Preferences.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
std::string DescribeSystem(const void* system)
{
    return "system " + TypeNameForMessages(typeid(*static_cast<const WorldSystem*>(system)));
}

// Calls one frame hook on the components of `list` that have started and are
// active and enabled, over the length the list has now.
template <void (Component::*Hook)()> void RunStarted(std::vector<Component*>& list, std::string_view name)
{
    const size_t count = list.size();
    HookGuard guard(&Component::DescribeForLog, name);
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = list[i];
        if (c->IsDestroyed() || !c->HasStarted() || !c->IsActiveAndEnabled())
        {
            continue;
        }
        guard.Run(c, [c] { (c->*Hook)(); });
    }
}
} // namespace

void World::Step()
{
    if (settings_.deterministic)
    {
        StepWith(settings_.frameDuration);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    double seconds = settings_.frameDuration;
    if (clockStarted_)
    {
        seconds = std::chrono::duration<double>(now - lastClock_).count();
    }
    clockStarted_ = true;
    lastClock_ = now;
    StepWith(std::clamp(seconds, 0.0, settings_.maxFrameDuration));
}

void World::StepWith(double seconds)
{
    const double scaled = std::max(0.0, seconds) * time_.timeScale_;
    time_.unscaledNow_ += seconds;
    time_.frameDuration_ = scaled;
    time_.now_ += scaled;
    time_.frameCount_++;

    // Every phase, and every system's turn within one, begins with a start point
    // (StartsDue), so whatever a hook created or enabled is started before the
    // next thing that could call it.
    point_ = LoopPoint::FrameStart;
    StartsDue();
    RunSystems(&WorldSystem::FrameStart, "FrameStart");
    point_ = LoopPoint::InFrame;
    StartsDue();
    RunPhysicsPhase();
    StartsDue();
    RunComponents(updaters_, HookUpdate);
    StartsDue();
    routines_->Resume();
    RunSystems(&WorldSystem::FrameUpdate, "FrameUpdate");
    StartsDue();
    RunComponents(lateUpdaters_, HookLateUpdate);
    RunSystems(&WorldSystem::LateUpdate, "LateUpdate");

    // End of frame. What a scene load adopts here starts at the top of the next frame.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads)
    {
        PerformSceneLoad(load->name_, load->buildIndex_, load->result_);
        load->done_ = true;
    }
    // Whatever was destroyed this frame, its routines end now, while its memory is still there.
    routines_->EndCancelled();
    RunSystems(&WorldSystem::EndFrame, "EndFrame", false);
    if (preferences_)
    {
        preferences_->Flush();
    }
    ReclaimDestroyed();
    point_ = LoopPoint::BetweenFrames;
}

void World::RunPhysicsPhase()
{
    time_.accumulator_ += time_.frameDuration_;
    // A hair of tolerance so 0.02-second steps are not lost to rounding.
    const double epsilon = 1e-9;
    while (time_.accumulator_ + epsilon >= time_.fixedStep_)
    {
        StartsDue();
        time_.accumulator_ -= time_.fixedStep_;
        time_.fixedNow_ += time_.fixedStep_;
        time_.inFixedStep_ = true;
        // One fixed step is one unit: what its hooks create starts before the next step.
        RunComponents(physicsSteppers_, HookPhysicsStep);
        RunSystems(&WorldSystem::FixedStep, "FixedStep", false);
        time_.inFixedStep_ = false;
    }
    if (time_.accumulator_ < 0)
    {
        time_.accumulator_ = 0;
    }
}

void World::RunSystemsNow(void (WorldSystem::*phase)(), std::string_view name, bool startsFirst)
{
    // A system that lets an exception out (a tween's completion callback) loses
    // the rest of its pass for this frame, not the frame.
    HookGuard guard(&DescribeSystem);
    for (size_t i = 0; i < systems_.size(); ++i)
    {
        if (startsFirst)
        {
            StartsDue();
        }
        WorldSystem* system = systems_[i].get();
        guard.Run(name, system, [system, phase] { (system->*phase)(); });
    }
}

void World::RunStarts()
{
    startsDue_ = false;
    HookGuard guard(&Component::DescribeForLog);
    const size_t count = pendingStart_.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* c = pendingStart_[i];
        if (!c || c->destroyed_)
        {
            pendingStart_[i] = nullptr;
            continue;
        }
        if (c->created_ && c->IsActiveAndEnabled())
        {
            pendingStart_[i] = nullptr;
            c->started_ = true;
            guard.Run("OnStart", c, [c] { c->OnStart(); });
        }
    }
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
}

void World::RunComponentsNow(std::vector<Component*>& list, uint32_t hook)
{
    switch (hook)
    {
    case HookUpdate:
        RunStarted<&Component::OnUpdate>(list, "OnUpdate");
        break;
    case HookLateUpdate:
        RunStarted<&Component::OnLateUpdate>(list, "OnLateUpdate");
        break;
    case HookPhysicsStep:
        RunStarted<&Component::OnPhysicsStep>(list, "OnPhysicsStep");
        break;
    default:
        break;
    }
}

void World::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Step();
    }
}

void World::RunFor(double seconds)
{
    const double frame = settings_.frameDuration;
    const int frames = static_cast<int>(std::ceil(seconds / frame - 1e-9));
    for (int i = 0; i < frames; ++i)
    {
        StepWith(frame);
    }
}

} // namespace engine
