// The browser's half of the analytics substitute (the rest is engine/core/Analytics.cpp). This build
// gives no threads: the dependency check runs at a later turn of the event loop (std::jthread of
// engine/platform/web/compat/thread), so start-up still never waits for it and the continuation still
// runs outside the caller. A check that never finishes simply never calls back; the service's
// destruction skips any check not yet run, as the desktop's joins its workers.
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"

namespace engine
{

Analytics::~Analytics()
{
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (std::jthread& worker : workers_)
    {
        worker.request_stop();
    }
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

} // namespace engine
