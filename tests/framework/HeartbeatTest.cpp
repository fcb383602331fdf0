#include "framework/Heartbeat.h"

#include <gtest/gtest.h>

// A heartbeat runs its handler at once, then no more often than its interval.
TEST(Heartbeat, RunsTheHandlerAtMostOncePerInterval) {
    fw::Heartbeat(); // nothing installed: nothing happens
    int beats = 0;
    fw::SetHeartbeatHandler([&beats] { ++beats; }, 60000);
    for (int i = 0; i < 100; ++i)
        fw::Heartbeat();
    EXPECT_EQ(beats, 1);
    const fw::HeartbeatHandler previous = fw::SetHeartbeatHandler([&beats] { beats += 10; }, 0);
    ASSERT_TRUE(previous);
    fw::Heartbeat();
    fw::Heartbeat();
    EXPECT_EQ(beats, 21);
    EXPECT_TRUE(fw::SetHeartbeatHandler({}));
    fw::Heartbeat();
    EXPECT_EQ(beats, 21);
}
