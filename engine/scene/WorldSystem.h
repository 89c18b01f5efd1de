#pragma once

namespace engine
{

// An engine service driven by the frame loop (physics, tweens, animators, UI).
// Systems run in the order they were added, after the components of each phase.
class WorldSystem
{
public:
    virtual ~WorldSystem() = default;
    virtual void FixedStep() {}
    virtual void FrameUpdate() {}
    virtual void LateUpdate() {}
    virtual void EndFrame() {}
};

} // namespace engine
