#pragma once
// Keeps the window from drawing frames nobody sees. By default the window
// follows the display's refresh (vsync) where the driver offers it and caps
// itself at 60 frames a second where it does not; a cap asked for (the
// app's --fps N) replaces both, and a cap of 0 draws as fast as it can (for
// measuring). Some drivers accept vsync and then do not wait at all (hidden
// or off-screen windows, some virtual displays), so while following vsync
// the pacer watches the frames: when most of the last ones came faster than
// the display can show them, it caps at the display's rate instead.
//
// A cap keeps a cadence: a frame that ran late shortens the next wait so
// the rate holds, but after a stall longer than a frame the cadence starts
// afresh rather than rushing out the frames it missed. Time comes from an
// injected clock and waits go to an injected sleep, so the pacing is
// tested without wall time.
#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine
{

class FramePacer
{
  public:
    using Clock = std::function<double()>;      // seconds, never going back
    using Sleep = std::function<void(double)>;  // seconds
    static constexpr double kDefaultCap = 60.0; // frames a second without vsync
    static constexpr int kVsyncWatch = 30;      // frames looked at to judge vsync

    // `fps`: the cap asked for (0 for none), or nothing to follow vsync.
    // `vsync`: whether the driver took the swap interval. `refreshRate`: the
    // display's, in hertz (0 when unknown: taken as 60).
    FramePacer(std::optional<int> fps, bool vsync, double refreshRate, Clock clock, Sleep sleep);
    // The same on the steady clock, sleeping the thread.
    FramePacer(std::optional<int> fps, bool vsync, double refreshRate);

    // Whether to ask the driver for vsync at all.
    static bool WantsVsync(std::optional<int> fps) { return !fps.has_value(); }

    // Once a frame, after presenting it: waits until the next one is due.
    void FrameDone();

    bool FollowsVsync() const { return vsync_; }
    double Cap() const { return cap_; } // frames a second; 0 for none
    // How the frames are paced, for the log.
    std::string Describe() const;

  private:
    void WatchVsync(double now);

    Clock clock_;
    Sleep sleep_;
    bool vsync_ = false;
    double cap_ = 0.0;
    double refreshRate_ = kDefaultCap;
    double due_ = 0.0;   // when the next frame may start, while capped
    double last_ = -1.0; // the last frame's end, while following vsync
    std::deque<double> intervals_;
};

} // namespace engine
