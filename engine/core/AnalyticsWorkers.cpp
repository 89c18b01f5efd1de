// The desktop's half of the analytics substitute: each dependency check runs on a worker thread of
// its own, and the service's destruction wakes and joins them. The browser, which this build gives no
// threads, has its own half in engine/platform/web/AnalyticsOnEventLoop.cpp.
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"

namespace engine
{

Analytics::~Analytics()
{
    std::vector<std::jthread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    for (std::jthread& worker : workers)
    {
        worker.request_stop();
    }
    // Joins every worker; a hung check wakes on its stop request.
    workers.clear();
}

void Analytics::RunCheck(std::stop_token stop, const std::function<void(bool)>& continuation)
{
    Log::Write("Analytics: checking dependencies");
    if (options_.checkNeverFinishes)
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, stop, [] { return false; });
        Log::Write("Analytics: dependency check abandoned, the service is shutting down");
        return;
    }
    const bool ok = options_.dependenciesAvailable;
    Log::Format("Analytics: dependencies {}", ok ? "available" : "unavailable");
    continuation(ok);
}

} // namespace engine
