/*
 * Keeps the crash-report flag and the worker list under one mutex and writes events to the log.
 * CheckDependenciesAsync adds a thread that runs RunCheck, unless stopping_ is already set.
 */
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"

#include <cassert>

namespace engine
{

Analytics::Analytics(AnalyticsOptions options) : options_(options) {}

void Analytics::EnableCrashReports()
{
    {
        std::lock_guard lock(mutex_);
        crashReportsEnabled_ = true;
    }
    Log::Write("Crash reports enabled");
}

bool Analytics::CrashReportsEnabled() const
{
    std::lock_guard lock(mutex_);
    return crashReportsEnabled_;
}

void Analytics::CheckDependenciesAsync(std::function<void(bool ok)> continuation)
{
    assert(continuation && "Analytics::CheckDependenciesAsync needs a continuation");
    std::lock_guard lock(mutex_);
    if (stopping_)
    {
        // Only reachable from a continuation racing the destructor.
        Log::Write("Analytics: dependency check not started, the service is shutting down");
        return;
    }
    // The thread holds its own continuation, so the caller's may go away. The jthread passes in
    // the stop token that its destructor signals.
    workers_.emplace_back([this, continuation = std::move(continuation)](std::stop_token stop)
                          { RunCheck(stop, continuation); });
}

void Analytics::LogEvent(std::string_view name) const
{
    Log::Format("Analytics event: {}", name);
}

} // namespace engine
