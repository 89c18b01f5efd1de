#pragma once

namespace engine
{

// Game time as seen by components. During the physics phase Now() is the time
// of the fixed step being run and FrameDuration() the fixed step length.
class GameTime
{
public:
    double Now() const { return inFixedStep_ ? fixedNow_ : now_; }
    double FrameDuration() const { return inFixedStep_ ? fixedStep_ : frameDuration_; }
    float DeltaTime() const { return static_cast<float>(FrameDuration()); }
    double FixedStep() const { return fixedStep_; }
    double TimeScale() const { return timeScale_; }
    double UnscaledNow() const { return unscaledNow_; }
    long long FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    double now_ = 0.0;
    double fixedNow_ = 0.0;
    double frameDuration_ = 0.0;
    double fixedStep_ = 0.02;
    double timeScale_ = 1.0;
    double unscaledNow_ = 0.0;
    double accumulator_ = 0.0;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace engine
