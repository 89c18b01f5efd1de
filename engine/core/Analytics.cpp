/*
 * Runs each dependency check on its own thread and writes the results and events to the log.
 * mutex_ guards the crash-report flag, the stopping flag and the worker list, and also serves the
 * wait of a check that never finishes. Destruction closes the list to new workers, asks the
 * existing ones to stop, then joins them.
 */
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"

#include <cassert>

namespace engine
{

Analytics::Analytics(AnalyticsOptions options) : options_(options) {}

Analytics::~Analytics()
{
    std::vector<std::jthread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Setting the flag and taking the list under one lock means no worker can be added after
        // the swap. The joins happen unlocked because a waking worker must take mutex_ again
        // before it can leave its wait.
        workers.swap(workers_);
    }
    for (std::jthread& worker : workers)
    {
        // All workers are asked first, so they wind down together instead of one per join.
        worker.request_stop();
    }
    // Joins every worker; a hung check wakes on its stop request.
    workers.clear();
}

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
    // A finished worker's thread object stays in the list until the destructor.
    workers_.emplace_back([this, continuation = std::move(continuation)](std::stop_token stop)
                          { RunCheck(stop, continuation); });
}

void Analytics::RunCheck(std::stop_token stop, const std::function<void(bool)>& continuation)
{
    Log::Write("Analytics: checking dependencies");
    if (options_.checkNeverFinishes)
    {
        std::unique_lock lock(mutex_);
        // The predicate is always false, so spurious wake-ups go back to waiting and only the stop
        // request ends it.
        wake_.wait(lock, stop, [] { return false; });
        Log::Write("Analytics: dependency check abandoned, the service is shutting down");
        return;
    }
    const bool ok = options_.dependenciesAvailable;
    Log::Format("Analytics: dependencies {}", ok ? "available" : "unavailable");
    continuation(ok);
}

void Analytics::LogEvent(std::string_view name) const
{
    Log::Format("Analytics event: {}", name);
}

} // namespace engine
