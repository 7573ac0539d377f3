// The real clock: what its waits process and what they do not.
#include <gtest/gtest.h>

#include <QTimer>

#include "real_time.h"

namespace {

using QtClockTest = testing_support::RealTimeFixture;

TEST_F(QtClockTest, SleepPausesWithoutEventsAndDoEventsRunsThem) {
    bool ran = false;
    // A zero-delay timer is queued; Sleep(20) does not run it, so ran is still false, and only the
    // event processing in eventsUntil runs it.
    QTimer::singleShot(0, [&] { ran = true; });
    platform::Sleep(20);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(eventsUntil([&] { return ran; }));
}

TEST_F(QtClockTest, DoEventsReturnsWhenNothingHappens) {
    const double start = realClock.monotonic();
    for (int i = 0; i < 3; ++i) platform::DoEvents();
    // Three DoEvents calls with nothing pending must return; this only checks that the clock has
    // not gone back.
    EXPECT_GE(realClock.monotonic(), start);
}

TEST_F(QtClockTest, TimerTicksInsideAWaitAndStopsWhenDisabled) {
    int ticks = 0;
    platform::Timer timer([&] { ++ticks; }, 20);
    timer.setEnabled(true);
    ASSERT_TRUE(eventsUntil([&] { return ticks >= 2; }));
    timer.setEnabled(false);
    const int seen = ticks;
    // 100 ms of DoEvents, five 20 ms intervals, must pass with no tick once the timer is disabled.
    const double until = realClock.monotonic() + 0.1;
    while (realClock.monotonic() < until) platform::DoEvents();
    EXPECT_EQ(ticks, seen);
}

TEST_F(QtClockTest, TimeOfDayIsSecondsSinceMidnight) {
    const double t = realClock.timeOfDay();
    EXPECT_GE(t, 0.0);
    // A day has 86400 seconds, so a time of day stays below that.
    EXPECT_LT(t, 86400.0);
}

}  // namespace
