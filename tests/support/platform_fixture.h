#pragma once
// Puts the test doubles in place of every platform seam, and starts each test from a fresh program:
// shared state at zero, no window loaded, virtual time 0.
#include <gtest/gtest.h>

#include "memory_settings.h"
#include "scripted_dialogs.h"
#include "virtual_clock.h"

namespace testing_support {

class PlatformFixture : public ::testing::Test {
protected:
    PlatformFixture();
    ~PlatformFixture() override;

    VirtualClock clock;
    ScriptedDialogs dialogs;
    MemorySettings settings;
    ThrowingEnder ender;
};

}  // namespace testing_support
