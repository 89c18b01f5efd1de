/*
 * Checks the analytics service through what can be seen from outside: the lines it logs and the
 * continuation that a dependency check runs on a worker thread. The outcome options make a check
 * succeed, fail or hang. Because the worker runs beside the test, results come back through a
 * promise or an atomic, and objects captured by reference are declared before the service so that
 * they outlive it.
 */
#include "engine/core/Analytics.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace engine
{
namespace
{
using namespace std::chrono_literals;

// Polls the capture; log lines from the worker arrive asynchronously.
bool WaitForLine(const LogCapture& log, std::string_view fragment, std::chrono::milliseconds timeout = 5s)
{
    // The deadline is looked at only after a failed search, so the log is searched at least once
    // even with a zero timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!log.Contains(fragment))
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(Analytics, CallsOnlyLog)
{
    LogCapture log;
    Analytics analytics;
    EXPECT_FALSE(analytics.CrashReportsEnabled());
    analytics.EnableCrashReports();
    EXPECT_TRUE(analytics.CrashReportsEnabled());
    analytics.LogEvent("app_open");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Crash reports enabled", "Analytics event: app_open"}));
}

class AnalyticsCheck : public ::testing::TestWithParam<bool>
{
};

TEST_P(AnalyticsCheck, ContinuationRunsOnTheWorkerWhateverTheOutcome)
{
    const bool available = GetParam();
    LogCapture log;
    // Carries the outcome and the thread it arrived on, and stays alive past the inner block in
    // which the service is destroyed.
    std::promise<std::pair<bool, std::thread::id>> called;
    std::future<std::pair<bool, std::thread::id>> result = called.get_future();
    {
        Analytics analytics(AnalyticsOptions{.dependenciesAvailable = available});
        analytics.CheckDependenciesAsync(
            [&](bool ok)
            {
                // Logged before the promise is set, so once the future is ready this line is
                // already in the capture and can be counted below.
                analytics.LogEvent("app_open");
                called.set_value({ok, std::this_thread::get_id()});
            });
        // The wait is bounded because get() further down would block for ever if the continuation
        // never ran.
        ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    }
    const auto [ok, thread] = result.get();
    EXPECT_EQ(ok, available);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(log.Contains(available ? "Analytics: dependencies available"
                                       : "Analytics: dependencies unavailable"));
    EXPECT_EQ(log.Count("Analytics event: app_open"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AnalyticsCheck, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Available" : "Unavailable"; });

TEST(Analytics, StartUpGoesOnWhenTheCheckNeverFinishes)
{
    LogCapture log;
    std::atomic<bool> continued = false;
    // Held in an optional so that reset() can destroy the service at a chosen moment and the
    // destructor can be timed.
    std::optional<Analytics> analytics(std::in_place, AnalyticsOptions{.checkNeverFinishes = true});
    analytics->EnableCrashReports();
    analytics->CheckDependenciesAsync([&](bool) { continued = true; });
    // The caller is not held up: it gets here with the check still pending.
    ASSERT_TRUE(WaitForLine(log, "Analytics: checking dependencies"));
    analytics->LogEvent("lobby_loaded");
    // Gives a wrongly made callback time to show itself before the flag is read.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(continued);

    // Destroying the service ends the hung worker instead of waiting on it.
    const auto before = std::chrono::steady_clock::now();
    analytics.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_FALSE(continued) << "an abandoned check never calls back";
    EXPECT_TRUE(log.Contains("Analytics: dependency check abandoned"));
    EXPECT_TRUE(log.Contains("Analytics event: lobby_loaded"));
}

TEST(Analytics, DestroyingWithChecksInFlightJoinsEveryWorker)
{
    std::atomic<int> calls = 0;
    for (int round = 0; round < 20; ++round)
    {
        Analytics analytics;
        for (int i = 0; i < 4; ++i)
        {
            analytics.CheckDependenciesAsync(
                [&](bool)
                {
                    // The delay makes it likely that the destructor starts while callbacks are
                    // still running or waiting; 20 rounds of 4 checks must still give 80.
                    std::this_thread::sleep_for(1ms);
                    ++calls;
                });
        }
    }
    // Every started check finished before its service was gone (it was not
    // hung), and none ran afterwards: the count is final once the loop ends.
    EXPECT_EQ(calls.load(), 80);
}

} // namespace
} // namespace engine
