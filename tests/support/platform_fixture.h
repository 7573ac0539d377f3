#pragma once
// Puts the test doubles in place of every platform seam, and starts each test from a fresh program:
// shared state at zero, no window loaded, virtual time 0, an empty working folder.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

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

    // Makes a folder of the working folder named `name`, byte for byte (a name that is not UTF-8 as well,
    // which no QString path can hold), and makes it the current folder. It goes, with what it holds, when
    // the test ends. Its absolute path, in bytes.
    std::string enterFolderNamed(const std::string& name);

  private:
    // Each test runs in a folder of its own, so the settings file the program writes lands nowhere else.
    QTemporaryDir workFolder_;
    QString previousFolder_;
    std::string namedFolder_;
};

// A file's bytes, its path given in bytes; "<missing>" when it cannot be read.
std::string BytesOfFile(const std::string& path);
// The names in a folder, its path given in bytes, "." and ".." left out.
std::vector<std::string> NamesInFolder(const std::string& path);
// True when both paths, in bytes, name the same existing folder.
bool SameFolder(const std::string& a, const std::string& b);

}  // namespace testing_support
