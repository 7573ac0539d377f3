// The settings file: what start-up reads from it, what the end of a run writes, and that a failed
// write or a typed text cannot damage it.
#include "link/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fstream>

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

}  // namespace
}  // namespace link_tests
