// The settings file: what start-up reads from it, what the end of a run writes, and that a failed
// write or a typed text cannot damage it.
#include "link/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "link/vb_text.h"
#include "link_fixture.h"
#include "settings_file_bytes.h"

namespace link_tests {
namespace {

// The link lines alone: the planner's lines are the planner's tests.
class SettingsFile : public LinkFixture {
  protected:
    SettingsFile() : ownerBefore_(SetConfigLinesOwner({})) { InitGlobals(); }
    ~SettingsFile() override { SetConfigLinesOwner(ownerBefore_); }

    static void putFile(const std::string& bytes) { testing_support::PutConfigFile(bytes); }
    static std::string fileBytes() { return testing_support::ConfigFileBytes(); }
    QStringList filesInFolder() const { return QDir::current().entryList(QDir::Files | QDir::Hidden); }

  private:
    ConfigLinesOwner ownerBefore_;
};

TEST_F(SettingsFile, WithoutAFileTheStartValuesStayAndTheEndOfTheRunCreatesIt) {
    ReadConfigFile();
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gPCBaudIndex, 2);
    EXPECT_EQ(gRangeUnits, 1);
    EXPECT_EQ(gSoundSpeed, 1500.0f);
    EXPECT_EQ(gSpeedUnits, 0);
    EXPECT_FALSE(gViewCommands);

    WriteConfigFile();
    EXPECT_EQ(fileBytes(), "PORT=1\r\nPCBAUD=2\r\nRNGUNIT=1\r\nSOUNDSPD=1500.\r\nSPDUNIT=0\r\n");
}

TEST_F(SettingsFile, WhatARunWritesTheNextRunReadsBack) {
    gCommPort = 10;
    gPCBaudIndex = 4;
    gRangeUnits = 3;
    gSoundSpeed = 1480.27f;
    gSpeedUnits = 1;
    gViewCommands = true;
    WriteConfigFile();
    EXPECT_EQ(fileBytes(),
              "PORT=10\r\nPCBAUD=4\r\nRNGUNIT=3\r\nSOUNDSPD=1480.3\r\nSPDUNIT=1\r\nVIEW=TRUE\r\n");

    ResetSharedState();
    platform::FormRegistry::instance().resetAll();
    InitGlobals();
    ReadConfigFile();
    EXPECT_EQ(gCommPort, 10);
    EXPECT_EQ(gPCBaudIndex, 4);
    EXPECT_EQ(gRangeUnits, 3);
    EXPECT_EQ(gSoundSpeed, 1480.3f);
    EXPECT_EQ(gSpeedUnits, 1);
    EXPECT_TRUE(gViewCommands);
    EXPECT_TRUE(frmMain().mnuDiagViewEnable->isChecked());
    EXPECT_FALSE(frmMain().mnuDiagViewDisable->isChecked());
}

TEST_F(SettingsFile, ReadingTakesLeadingNumbersAndTheLastLineOfAKey) {
    putFile(
        "PORT=3\r\n"
        "PORT=10\r\n"        // a later line wins
        "PCBAUD=5 baud\r\n"  // leading number
        "RNGUNIT=99999\r\n"  // held in range instead of overflowing
        "SOUNDSPD=1234567890123\r\n"
        "Temp= 21\r\n"  // a planner key: not ours
        "SPDUNIT=1");   // the last line may lack its end
    ReadConfigFile();
    EXPECT_EQ(gCommPort, 10);
    EXPECT_EQ(gPCBaudIndex, 5);
    EXPECT_EQ(gRangeUnits, 32767);
    EXPECT_EQ(gSoundSpeed, 123456789.0f);  // only the first 9 characters count
    EXPECT_EQ(gSpeedUnits, 1);
    EXPECT_FALSE(gViewCommands);
}

// The Range Options window takes no speed of sound of 0 or less; read from the file, it is refused as well.
TEST_F(SettingsFile, ASpeedOfSoundOfZeroOrLessKeepsTheSpeedItHad) {
    for (const char* line :
         {"SOUNDSPD=0", "SOUNDSPD=-1480", "SOUNDSPD=", "SOUNDSPD=fast", "SOUNDSPD=1E-99"}) {
        gSoundSpeed = 1500.0f;
        putFile(std::string(line) + "\r\n");
        ReadConfigFile();
        EXPECT_EQ(gSoundSpeed, 1500.0f) << line;

        putFile("SOUNDSPD=1450.5\r\n" + std::string(line) + "\r\n");
        ReadConfigFile();
        EXPECT_EQ(gSoundSpeed, 1450.5f) << line;
    }
}

TEST_F(SettingsFile, CommandViewNeedsExactlyTrue) {
    for (const char* line : {"VIEW=FALSE", "VIEW=true", "VIEW=", "XVIEW=TRUE", "Message=VIEW=TRUE"}) {
        putFile(std::string(line) + "\r\n");
        ReadConfigFile();
        EXPECT_FALSE(gViewCommands) << line;
        EXPECT_TRUE(frmMain().mnuDiagViewDisable->isChecked()) << line;
    }
}

TEST_F(SettingsFile, LinesEndedByLFOrCRAloneAreLinesToo) {
    putFile("PORT=4\nPCBAUD=3\rRNGUNIT=0\r\n\r\nSPDUNIT=1\n");
    ReadConfigFile();
    EXPECT_EQ(gCommPort, 4);
    EXPECT_EQ(gPCBaudIndex, 3);
    EXPECT_EQ(gRangeUnits, 0);
    EXPECT_EQ(gSpeedUnits, 1);
}

TEST_F(SettingsFile, AKeyCountsOnlyAtTheStartOfItsLine) {
    EXPECT_EQ(ConfigValue("PCBAUD=9", "PCBAUD"), "9");
    EXPECT_EQ(ConfigValue("PORT=", "PORT"), "");
    EXPECT_EQ(ConfigValue("Message=PCBAUD=9", "PCBAUD"), std::nullopt);
    EXPECT_EQ(ConfigValue("Message=PCBAUD=9", "Message"), "PCBAUD=9");
    EXPECT_EQ(ConfigValue("PORTX=2", "PORT"), std::nullopt);
    EXPECT_EQ(ConfigValue("PORT", "PORT"), std::nullopt);

    putFile("Message=PCBAUD=9\r\nDays=PORT=7 SOUNDSPD=1\r\n");
    ReadConfigFile();
    EXPECT_EQ(gPCBaudIndex, 2);
    EXPECT_EQ(gCommPort, 1);
    EXPECT_EQ(gSoundSpeed, 1500.0f);
}

TEST_F(SettingsFile, ATypedTextCannotStartALineOfItsOwn) {
    const std::string line = ConfigLine("Message", "hello\r\nPCBAUD=9\rx\n");
    EXPECT_EQ(line, "Message=helloPCBAUD=9x");
    ASSERT_TRUE(WriteConfigLines({line}));
    ReadConfigFile();
    EXPECT_EQ(gPCBaudIndex, 2);
}

TEST_F(SettingsFile, TheEndOfARunWritesTheOwnersLinesAfterTheLinkLinesBetweenItsOpenAndClose) {
    std::vector<std::string> calls;
    SetConfigLinesOwner({[&] { calls.push_back("open, file: " + fileBytes()); },
                         [&] {
                             calls.push_back("lines");
                             return std::vector<std::string>{"Temp= 21", "Custom=x"};
                         },
                         [&] { calls.push_back("close, file: " + fileBytes()); }});
    WriteConfigFile();
    const std::string written =
        "PORT=1\r\nPCBAUD=2\r\nRNGUNIT=1\r\nSOUNDSPD=1500.\r\nSPDUNIT=0\r\nTemp= 21\r\nCustom=x\r\n";
    EXPECT_EQ(calls, (std::vector<std::string>{"open, file: <no file>", "lines", "close, file: " + written}));
}

// Qt names the current folder with each byte that is not UTF-8 replaced: a path built on that name
// misses the folder, and the settings would be neither read nor kept.
TEST_F(SettingsFile, AStartFolderNamedInLatin1KeepsItsFile) {
    const std::string folder = enterFolderNamed("relev\xE9");
    const std::string file = folder + "/" + kConfigFileName;
    std::ofstream(file, std::ios::binary) << "PORT=4\r\nSOUNDSPD=1480.3\r\n";
    ReadConfigFile();
    EXPECT_EQ(gCommPort, 4);
    EXPECT_EQ(gSoundSpeed, 1480.3f);

    gRangeUnits = 3;
    WriteConfigFile();
    EXPECT_EQ(testing_support::BytesOfFile(file),
              "PORT=4\r\nPCBAUD=2\r\nRNGUNIT=3\r\nSOUNDSPD=1480.3\r\nSPDUNIT=0\r\n");
    EXPECT_EQ(testing_support::NamesInFolder(folder), std::vector<std::string>{kConfigFileName});
}

TEST_F(SettingsFile, TheFileReplacedKeepsItsPermissions) {
    putFile("PORT=2\r\n");
    ASSERT_TRUE(
        QFile::setPermissions(kConfigFileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    WriteConfigFile();
    EXPECT_EQ(fileBytes().rfind("PORT=1\r\n", 0), 0u);
    EXPECT_EQ(QFile::permissions(kConfigFileName),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
}

// A settings file the user made a link to a file elsewhere, or read-only, stays so after a run.
TEST_F(SettingsFile, ALinkedFileIsWrittenWhereTheLinkPoints) {
    QDir().mkdir("shared");
    std::ofstream("shared/site.cfg", std::ios::binary) << "PORT=2\r\n";
    ASSERT_TRUE(QFile::link("shared/site.cfg", kConfigFileName));
    WriteConfigFile();
    EXPECT_EQ(QFileInfo(kConfigFileName).symLinkTarget(), QFileInfo("shared/site.cfg").absoluteFilePath());
    EXPECT_EQ(testing_support::BytesOfFile("shared/site.cfg").rfind("PORT=1\r\n", 0), 0u);
    EXPECT_EQ(QDir("shared").entryList(QDir::Files | QDir::Hidden), QStringList{"site.cfg"});
}

TEST_F(SettingsFile, AFileMadeReadOnlyKeepsItsContent) {
    putFile("PORT=2\r\n");
    ASSERT_TRUE(QFile::setPermissions(kConfigFileName, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_FALSE(WriteConfigLines(LinkConfigLines()));
    EXPECT_EQ(fileBytes(), "PORT=2\r\n");
    EXPECT_EQ(filesInFolder(), QStringList{kConfigFileName});
}

// Lets no file grow beyond `bytes` while it lives, so a write fails part-way even for root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

TEST_F(SettingsFile, AWriteThatFailsPartWayKeepsTheOldFileWhole) {
    const std::string old = "PORT=2\r\nPCBAUD=1\r\nRNGUNIT=0\r\nSOUNDSPD=1450.\r\nSPDUNIT=1\r\n";
    putFile(old);
    gCommPort = 7;
    {
        FileSizeLimit limit(20);
        EXPECT_FALSE(WriteConfigLines(LinkConfigLines()));
        WriteConfigFile();
    }
    EXPECT_EQ(fileBytes(), old);
    EXPECT_EQ(filesInFolder(), QStringList{kConfigFileName});  // no half-written leftovers

    WriteConfigFile();
    EXPECT_EQ(fileBytes(), "PORT=7\r\nPCBAUD=2\r\nRNGUNIT=1\r\nSOUNDSPD=1500.\r\nSPDUNIT=0\r\n");
}

const std::string kLinkLinesWritten = "PORT=1\r\nPCBAUD=2\r\nRNGUNIT=1\r\nSOUNDSPD=1500.\r\nSPDUNIT=0\r\n";

// One entry of a folder: a file with its permissions and bytes, a link with the name it holds, or a folder.
std::string Entry(const std::string& path) {
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0) return "<missing>";
    if (S_ISDIR(entry.st_mode)) return "folder";
    if (!S_ISLNK(entry.st_mode))
        return "file " + std::to_string(entry.st_mode & 07777) + ": " + testing_support::BytesOfFile(path);
    std::array<char, 4096> target{};
    const ssize_t size = readlink(path.c_str(), target.data(), target.size());
    return "link to " + std::string(target.data(), static_cast<size_t>(std::max<ssize_t>(size, 0)));
}

// Every entry of a folder by name, so that a test sees each one that came, went or changed.
std::map<std::string, std::string> FolderEntries(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const std::string& name : testing_support::NamesInFolder(folder))
        entries[name] = Entry(folder + "/" + name);
    return entries;
}

// A settings file shared through a link may point to a file no run has made yet; the first run writes it
// there, through a chain of links too, each target named relative to its own link's folder.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // each link and the name it holds
    std::string file;                                        // where the settings end up
    friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }
};

class SettingsFileLink : public SettingsFile, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SettingsFileLink, StaysALinkAndItsTargetGetsTheSettings) {
    QDir().mkdir("shared");
    std::vector<std::pair<std::string, std::string>> links = GetParam().links;
    for (auto& [link, target] : links) {
        if (target.rfind("$PWD/", 0) == 0) target = QDir::currentPath().toStdString() + target.substr(4);
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
    }
    const auto sharedBefore = FolderEntries("shared");

    ASSERT_TRUE(WriteConfigLines(LinkConfigLines()));
    EXPECT_EQ(testing_support::BytesOfFile(GetParam().file), kLinkLinesWritten);
    for (const auto& [link, target] : links) EXPECT_EQ(Entry(link), "link to " + target);
    // No temporary left behind, beside the link or beside its target.
    EXPECT_EQ(testing_support::NamesInFolder("."), (std::vector<std::string>{kConfigFileName, "shared"}));
    auto sharedAfter = sharedBefore;
    const std::string inShared = GetParam().file.substr(std::string("shared/").size());
    sharedAfter[inShared] = Entry(GetParam().file);
    EXPECT_EQ(FolderEntries("shared"), sharedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SettingsFileLink,
    ::testing::Values(LinkCase{"ByARelativeName", {{kConfigFileName, "shared/site.cfg"}}, "shared/site.cfg"},
                      LinkCase{
                          "ByAnAbsoluteName", {{kConfigFileName, "$PWD/shared/site.cfg"}}, "shared/site.cfg"},
                      LinkCase{"ThroughALinkInAnotherFolder",
                               {{kConfigFileName, "shared/current.cfg"}, {"shared/current.cfg", "site.cfg"}},
                               "shared/site.cfg"}),
    testing_support::CaseName{});

TEST_F(SettingsFile, ALinkThatLeadsBackToItselfIsLeftAsItIs) {
    ASSERT_EQ(symlink("loop.cfg", kConfigFileName), 0);
    ASSERT_EQ(symlink(kConfigFileName, "loop.cfg"), 0);
    const auto before = FolderEntries(".");
    EXPECT_FALSE(WriteConfigLines(LinkConfigLines()));
    EXPECT_EQ(FolderEntries("."), before);
}

// The name the save gives its temporary file at its `attempt`, beside the settings file.
std::string TemporaryName(int attempt) {
    const std::string process = std::to_string(getpid());
    if (attempt == 0) return vb::Concat(kConfigFileName, ".", process, ".new");
    return vb::Concat(kConfigFileName, ".", process, "-", std::to_string(attempt), ".new");
}

// Whatever stands under the temporary's name is someone else's: it stays as it is, and the save goes on
// under another name.
struct InTheWay {
    const char* name;
    void (*make)();
    friend void PrintTo(const InTheWay& c, std::ostream* out) { *out << c.name; }
};

class SettingsFileTemporary : public SettingsFile, public ::testing::WithParamInterface<InTheWay> {};

TEST_P(SettingsFileTemporary, ANameInUseIsPassedByAndKeptAsItIs) {
    putFile("PORT=2\r\n");
    std::ofstream("notes.txt", std::ios::binary) << "the user's notes\n";
    GetParam().make();
    auto expected = FolderEntries(".");

    ASSERT_TRUE(WriteConfigLines(LinkConfigLines()));
    expected[kConfigFileName] = FolderEntries(".")[kConfigFileName];
    EXPECT_EQ(FolderEntries("."), expected);
    EXPECT_EQ(fileBytes(), kLinkLinesWritten);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SettingsFileTemporary,
    ::testing::Values(
        InTheWay{"AFile", [] { std::ofstream(TemporaryName(0), std::ios::binary) << "someone's file\n"; }},
        InTheWay{"ALinkToAFile", [] { ASSERT_EQ(symlink("notes.txt", TemporaryName(0).c_str()), 0); }},
        InTheWay{"ALinkToNothing", [] { ASSERT_EQ(symlink("not-there.txt", TemporaryName(0).c_str()), 0); }},
        InTheWay{"AFolder", [] { ASSERT_TRUE(QDir().mkdir(QString::fromStdString(TemporaryName(0)))); }},
        InTheWay{"TwoFiles",
                 [] {
                     std::ofstream(TemporaryName(0), std::ios::binary) << "one\n";
                     std::ofstream(TemporaryName(1), std::ios::binary) << "two\n";
                 }}),
    testing_support::CaseName{});

// Sets the process's file mode mask while it lives.
class FileModeMask {
  public:
    explicit FileModeMask(mode_t mask) : saved_(umask(mask)) {}
    ~FileModeMask() { umask(saved_); }

  private:
    mode_t saved_;
};

TEST_F(SettingsFile, ANewFileGetsThePermissionsTheMaskLeaves) {
    for (const auto& [mask, permissions] : {std::pair<mode_t, mode_t>{022, 0644}, {002, 0664}, {077, 0600}}) {
        QFile::remove(kConfigFileName);
        {
            FileModeMask setMask(mask);
            ASSERT_TRUE(WriteConfigLines(LinkConfigLines()));
        }
        struct stat file {};
        ASSERT_EQ(stat(kConfigFileName, &file), 0);
        EXPECT_EQ(file.st_mode & 07777, permissions) << "mask " << mask;
    }
}

// Only a file nobody may write was made read-only; one that its group or others may still write is replaced,
// keeping its permissions.
TEST_F(SettingsFile, AFileIsKeptOnlyWhenNobodyMayWriteIt) {
    const struct {
        mode_t permissions;
        bool kept;
    } cases[] = {{0444, true}, {0400, true}, {0464, false}, {0446, false}, {0644, false}};
    for (const auto& c : cases) {
        putFile("PORT=2\r\n");
        ASSERT_EQ(chmod(kConfigFileName, c.permissions), 0);
        EXPECT_EQ(WriteConfigLines(LinkConfigLines()), !c.kept) << std::oct << c.permissions;
        EXPECT_EQ(fileBytes(), c.kept ? "PORT=2\r\n" : kLinkLinesWritten) << std::oct << c.permissions;
        struct stat file {};
        ASSERT_EQ(stat(kConfigFileName, &file), 0);
        EXPECT_EQ(file.st_mode & 07777, c.permissions) << std::oct << c.permissions;
        EXPECT_EQ(filesInFolder(), QStringList{kConfigFileName});
        ASSERT_EQ(chmod(kConfigFileName, 0644), 0);
    }
}

// Started with root's rights to reach the serial device, the program keeps the user's settings file the
// user's: the next run, without those rights, can save it again.
TEST_F(SettingsFile, RunAsRootAUsersFileStaysTheUsers) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    const uid_t user = 65534;
    const gid_t group = 65534;
    putFile("PORT=2\r\n");
    ASSERT_EQ(chown(kConfigFileName, user, group), 0);
    WriteConfigFile();
    EXPECT_EQ(fileBytes(), kLinkLinesWritten);
    struct stat file {};
    ASSERT_EQ(stat(kConfigFileName, &file), 0);
    EXPECT_EQ(file.st_uid, user);
    EXPECT_EQ(file.st_gid, group);
}

// Replaces the system calls of the save while it lives, so that a disk that fails in its own way can be had.
class SaveCallsChanged {
  public:
    explicit SaveCallsChanged(void (*change)(SaveCalls&)) : real_(SetSaveCalls({})) {
        SaveCalls calls = real_;
        change(calls);
        SetSaveCalls(calls);
    }
    ~SaveCallsChanged() { SetSaveCalls(real_); }

  private:
    SaveCalls real_;
};

// What a disk that fails, or a system that refuses, answers.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}
int DiskFailed(int) {
    errno = EIO;
    return -1;
}
int CloseFailed(int fd) {
    close(fd);
    return DiskFailed(fd);
}
int NotPermitted(int, uid_t, gid_t) {
    errno = EPERM;
    return -1;
}

// A new content that may not be whole on the disk never takes the old one's place; an owner this process
// may not give the file only makes it the user's, as any save of the user's does.
struct CallCase {
    const char* name;
    void (*change)(SaveCalls&);
    bool saved;
    friend void PrintTo(const CallCase& c, std::ostream* out) { *out << c.name; }
};

class SettingsFileCalls : public SettingsFile, public ::testing::WithParamInterface<CallCase> {};

TEST_P(SettingsFileCalls, OnlyANewContentSurelyOnTheDiskReplacesTheOld) {
    const std::string old = "PORT=2\r\nPCBAUD=1\r\n";
    putFile(old);
    {
        SaveCallsChanged failing(GetParam().change);
        EXPECT_EQ(WriteConfigLines(LinkConfigLines()), GetParam().saved);
    }
    EXPECT_EQ(fileBytes(), GetParam().saved ? kLinkLinesWritten : old);
    EXPECT_EQ(filesInFolder(), QStringList{kConfigFileName});
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFile, SettingsFileCalls,
    ::testing::Values(CallCase{"WriteFails", [](SaveCalls& calls) { calls.write = DiskFull; }, false},
                      CallCase{"FsyncFails", [](SaveCalls& calls) { calls.fsync = DiskFailed; }, false},
                      CallCase{"CloseFails", [](SaveCalls& calls) { calls.close = CloseFailed; }, false},
                      CallCase{"OwnerNotPermitted", [](SaveCalls& calls) { calls.fchown = NotPermitted; },
                               true}),
    testing_support::CaseName{});

}  // namespace
}  // namespace link_tests
