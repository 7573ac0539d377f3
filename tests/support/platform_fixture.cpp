/*
 * Builds and tears down the test world for PlatformFixture. The constructor moves into the
 * temporary work folder and installs each double as the platform's clock, dialogs, file dialogs,
 * settings store and program ender. The destructor removes them again and goes back to the
 * previous folder. The free functions look at files and folders by byte paths through POSIX calls,
 * so names that are not UTF-8 work as well.
 */
#include "platform_fixture.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "link/link_events.h"
#include "link/open_files.h"
#include "link/shared_state.h"
#include "platform/form.h"
#include "platform/mouse_pointer.h"
#include "shell/shell_link_events.h"

namespace testing_support {

PlatformFixture::PlatformFixture() : previousFolder_(QDir::currentPath()) {
    // Made current first, so files the program writes by relative name land in the test's own
    // folder.
    QDir::setCurrent(workFolder_.path());
    platform::setClock(&clock);
    platform::setDialogs(&dialogs);
    platform::setFileDialogs(&fileDialogs);
    platform::setSettingsStore(&settings);
    platform::setProgramEnder(&ender);
    platform::setMousePointer(platform::Pointer::Default);
    InstallShellLinkEvents();
    ResetSharedState();
}

PlatformFixture::~PlatformFixture() {
    // Windows hold timers and serial controls that need the clock: they go first.
    platform::FormRegistry::instance().resetAll();
    open_files::CloseAll();
    platform::setMousePointer(platform::Pointer::Default);
    setLinkEvents(nullptr);
    platform::setClock(nullptr);
    platform::setDialogs(nullptr);
    platform::setFileDialogs(nullptr);
    platform::setSettingsStore(nullptr);
    platform::setProgramEnder(nullptr);
    // Back in the previous folder before the named folder is walked. FTW_DEPTH visits a folder's
    // contents before the folder itself, so each folder is empty when remove reaches it. FTW_PHYS
    // keeps links from being followed out of it.
    QDir::setCurrent(previousFolder_);
    // The temporary folder's own removal reads names as QStrings and would leave this one behind.
    if (!namedFolder_.empty())
        nftw(
            namedFolder_.c_str(),
            [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 8,
            FTW_DEPTH | FTW_PHYS);
}

std::string PlatformFixture::enterFolderNamed(const std::string& name) {
    namedFolder_ = QFile::encodeName(workFolder_.path()).toStdString() + "/" + name;
    // EXPECT rather than ASSERT: a failed mkdir or chdir fails the test, but the path is still
    // returned and still removed at teardown.
    EXPECT_EQ(mkdir(namedFolder_.c_str(), 0700), 0);
    EXPECT_EQ(chdir(namedFolder_.c_str()), 0);
    return namedFolder_;
}

std::string BytesOfFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The marker keeps a missing file from comparing equal to an empty one.
    if (!file) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesInFolder(const std::string& path) {
    std::vector<std::string> names;
    DIR* folder = opendir(path.c_str());
    if (!folder) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    // Sorted because readdir gives entries in no set order, so tests can compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // Device and inode numbers make two spellings of one folder, such as a relative path and an
    // absolute one, compare equal. S_ISDIR on the first is enough, since a matching inode is the
    // same object.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && S_ISDIR(first.st_mode) &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace testing_support
