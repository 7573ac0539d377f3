#pragma once
// For the few tests that need real devices or processes: the real clock in place of the virtual one.
// They bound their waits generously and never judge how long anything took.
#include "platform/qt_clock.h"
#include "platform_fixture.h"

namespace testing_support {

class RealTimeFixture : public PlatformFixture {
  protected:
    RealTimeFixture() { platform::setClock(&realClock); }

    // Processes events until `done` holds; false when it still does not after `seconds`.
    template <class Done>
    bool eventsUntil(Done done, double seconds = 10.0) {
        const double end = realClock.monotonic() + seconds;
        while (!done()) {
            if (realClock.monotonic() > end) return false;
            platform::DoEvents();
        }
        return true;
    }

    platform::QtClock realClock;
};

}  // namespace testing_support
