/*
 * Sleeps after each presented frame until a deadline, due_, that moves on by one period per frame.
 * The constructor settles on vsync or a cap. FrameDone then sleeps towards the deadline or, under
 * vsync, only passes the time to WatchVsync, which can switch the pacer to a cap but not back.
 */
#include "engine/render/FramePacer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace engine
{

FramePacer::FramePacer(std::optional<int> fps, bool vsync, double refreshRate, Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep))
{
    refreshRate_ = refreshRate > 0.0 ? refreshRate : kDefaultCap;
    if (fps)
    {
        // A negative request counts as 0, uncapped; due_ then stays unset, which is fine because
        // FrameDone returns before using it.
        cap_ = std::max(*fps, 0);
    }
    else if (vsync)
    {
        vsync_ = true;
    }
    else
    {
        cap_ = kDefaultCap;
    }
    if (cap_ > 0.0)
    {
        due_ = clock_() + 1.0 / cap_;
    }
}

FramePacer::FramePacer(std::optional<int> fps, bool vsync, double refreshRate)
    : FramePacer(
          fps, vsync, refreshRate,
          [] {
              return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); })
{
}

std::string FramePacer::Describe() const
{
    if (vsync_)
    {
        return "following the display's refresh (vsync)";
    }
    if (cap_ > 0.0)
    {
        return "capped at " + std::to_string(static_cast<int>(cap_ + 0.5)) + " frames a second";
    }
    return "uncapped";
}

void FramePacer::WatchVsync(double now)
{
    if (last_ >= 0.0)
    {
        intervals_.push_back(now - last_);
        if (intervals_.size() > static_cast<size_t>(kVsyncWatch))
        {
            intervals_.pop_front();
        }
    }
    last_ = now;
    if (intervals_.size() < static_cast<size_t>(kVsyncWatch))
    {
        return;
    }
    // The median, so a few slow frames (a scene load) do not hide a swap that never waits.
    std::vector<double> sorted(intervals_.begin(), intervals_.end());
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // At 60 Hz a frame lasts 16.7 ms and the limit is 12.5 ms, so small timing jitter does not end
    // vsync. With 30 intervals, index 15 below the limit means at least 16 were that short.
    if (median < 0.75 / refreshRate_)
    {
        vsync_ = false;
        cap_ = refreshRate_;
        due_ = now + 1.0 / cap_;
        Log::Write("Vsync does not hold frames back here; frames are now " + Describe());
    }
}

void FramePacer::FrameDone()
{
    const double now = clock_();
    if (vsync_)
    {
        WatchVsync(now);
        return;
    }
    if (cap_ <= 0.0)
    {
        return;
    }
    const double period = 1.0 / cap_;
    if (now < due_)
    {
        sleep_(due_ - now);
        // Counted from the old deadline, not from the time after the sleep, so oversleeping does
        // not add up: at 50 a second, due at 100 ms and now at 95, it sleeps 5 and sets 120.
        due_ += period;
    }
    else if (now - due_ < period)
    {
        due_ += period; // a little late: the next wait is shorter, the rate holds
    }
    else
    {
        due_ = now + period; // a stall: start afresh instead of rushing
    }
}

} // namespace engine
