#pragma once

namespace engine
{

// An engine service driven by the frame loop (physics, tweens, animators, UI).
// Systems run in the order they were added, after the components of each phase.
class WorldSystem
{
public:
    virtual ~WorldSystem() = default;
    // The frame's input point: game time has advanced and the frame's starts are done, nothing
    // else of the frame has run. Drivers that play input on game time (scripts, replays) play it
    // here, so every frame loop (headless, window, picture) plays it at the same place.
    virtual void FrameStart() {}
    virtual void FixedStep() {}
    virtual void FrameUpdate() {}
    virtual void LateUpdate() {}
    virtual void EndFrame() {}
};

} // namespace engine
