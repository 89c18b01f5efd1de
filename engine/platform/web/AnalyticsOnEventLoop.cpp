// Analytics in the browser, which this build gives no threads: the dependency
// check runs at a later turn of the event loop (std::jthread of
// engine/platform/web/compat/thread), so start-up still never waits for it and
// the continuation still runs outside the caller. A check that never finishes
// simply never calls back; the service's destruction skips any check not yet
// run, as the desktop's joins its workers.
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"

#include <cassert>

namespace engine
{

Analytics::Analytics(AnalyticsOptions options) : options_(options) {}

Analytics::~Analytics()
{
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (std::jthread& worker : workers_)
    {
        worker.request_stop();
    }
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
        Log::Write("Analytics: dependency check not started, the service is shutting down");
        return;
    }
    workers_.emplace_back([this, continuation = std::move(continuation)](std::stop_token stop)
                          { RunCheck(stop, continuation); });
}

void Analytics::RunCheck(std::stop_token /*stop*/, const std::function<void(bool)>& continuation)
{
    Log::Write("Analytics: checking dependencies");
    if (options_.checkNeverFinishes)
    {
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
