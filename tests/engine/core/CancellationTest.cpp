/*
 * Fixes when cancellation callbacks run: once however often Cancel is called, at once on a source
 * already cancelled, and not after their registration has gone out of scope.
 */
#include "engine/core/Cancellation.h"

#include <gtest/gtest.h>

namespace engine
{

TEST(Cancellation, CallbacksRunOnceAndRegistrationsEndInScope)
{
    CancellationSource source;
    int fired = 0;
    int dropped = 0;
    auto kept = source.Token().OnCancelled([&] { ++fired; });
    {
        auto gone = source.Token().OnCancelled([&] { ++dropped; });
    }
    source.Cancel();
    source.Cancel();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(source.Token().IsCancelled());

    int late = 0;
    auto afterwards = source.Token().OnCancelled([&] { ++late; });
    EXPECT_EQ(late, 1) << "registering on a cancelled token runs at once";
}

TEST(Cancellation, CallbackMayResetAnotherRegistrationWhileFiring)
{
    CancellationSource source;
    // Declared ahead of the callback that captures it, but filled after that callback is
    // registered, so the reset happens before its own turn comes.
    CancellationRegistration second;
    int secondRuns = 0;
    auto first = source.Token().OnCancelled([&] { second.Reset(); });
    second = source.Token().OnCancelled([&] { ++secondRuns; });
    source.Cancel();
    // The snapshot was taken before firing, so the second callback still runs once.
    EXPECT_EQ(secondRuns, 1);
}

} // namespace engine
