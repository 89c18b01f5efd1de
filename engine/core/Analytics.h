#pragma once
// Stand-in for an analytics and crash-reporting SDK: it only writes log lines.
//
// The one asynchronous call, CheckDependenciesAsync, behaves like the real
// thing: the check runs on a worker thread and the continuation is called on
// that worker thread once the check has finished, whatever its outcome. Each
// check gets its own std::jthread owned by this object; the destructor stops
// and joins them all, so no thread outlives the service. A check that has not
// finished by then is abandoned and its continuation is never called, so a
// continuation never runs during or after the service's destruction.
//
// Continuations must not throw and must not destroy the service. They may call
// LogEvent (engine::Log is thread-safe).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace engine
{

struct AnalyticsOptions
{
    // What the dependency check reports.
    bool dependenciesAvailable = true;
    // The check starts but never finishes until the service is destroyed, as
    // when the real service hangs; start-up must not wait for it.
    bool checkNeverFinishes = false;
};

class Analytics
{
  public:
    explicit Analytics(AnalyticsOptions options = AnalyticsOptions());
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Logs "Crash reports enabled".
    void EnableCrashReports();
    bool CrashReportsEnabled() const;

    // Logs "Analytics: checking dependencies" on the worker, then, unless the
    // check never finishes, "Analytics: dependencies available|unavailable"
    // and calls continuation(ok) on that worker.
    void CheckDependenciesAsync(std::function<void(bool ok)> continuation);

    // Logs "Analytics event: <name>". Safe from any thread.
    void LogEvent(std::string_view name) const;

  private:
    void RunCheck(std::stop_token stop, const std::function<void(bool)>& continuation);

    const AnalyticsOptions options_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    bool crashReportsEnabled_ = false;
    bool stopping_ = false;
    std::vector<std::jthread> workers_;
};

} // namespace engine
