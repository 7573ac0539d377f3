#pragma once
// Puts the test doubles in place of every platform seam, and starts each test from a fresh program:
// shared state at zero, no window loaded, virtual time 0, an empty working folder.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "memory_settings.h"
#include "scripted_dialogs.h"
#include "scripted_file_dialogs.h"
#include "virtual_clock.h"

namespace testing_support {

class PlatformFixture : public ::testing::Test {
  protected:
    PlatformFixture();
    ~PlatformFixture() override;

    VirtualClock clock;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs fileDialogs;
    MemorySettings settings;
    ThrowingEnder ender;

  private:
    // Each test runs in a folder of its own, so the settings file the program writes lands nowhere else.
    QTemporaryDir workFolder_;
    QString previousFolder_;
};

}  // namespace testing_support
