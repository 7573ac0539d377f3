// Paths with letters of any language, chosen in the file dialog for a download, a capture and a file to
// send: each box and the "Sending File" window show the path as the file system names it, a line or
// paragraph separator in it as a sign, and the file written or sent is the one chosen.
#include <QDir>
#include <QFile>
#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "case_name.h"
#include "modem-sim/replies.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_dling.h"
#include "transfer/frm_upload.h"
#include "transfer_fixture.h"

namespace transfer_test {
namespace {

struct NameCase {
    const char* name;
    const char* folder;
    const char* file;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.folder << "/" << c.file;
}

class ShownNames : public TransferOnSim, public ::testing::WithParamInterface<NameCase> {
  protected:
    ShownNames() { QDir().mkdir(QString::fromStdString(GetParam().folder)); }

    // A file of the case's folder.
    static std::string inFolder(const std::string& file) { return path(GetParam().folder + ("/" + file)); }
    std::string lastBox() const { return dialogs.boxes().empty() ? "<no box>" : dialogs.boxes().back().text; }
    // A path as the boxes and the window show it: a line separator as the symbol for a new line, a paragraph
    // separator as the pilcrow.
    static std::string shown(std::string path) {
        for (const auto& [separator, sign] : {std::pair{"\u2028", "\u2424"}, std::pair{"\u2029", "\u00B6"}})
            for (size_t at; (at = path.find(separator)) != std::string::npos;)
                path.replace(at, std::string_view(separator).size(), sign);
        return path;
    }
    // The line of the last box that holds its path (the second, after the text before it).
    std::string pathLine() const {
        if (dialogs.boxes().empty()) return "<no box>";
        const std::string& text = dialogs.boxes().back().text;
        const size_t start = text.find("\r\n");
        if (start == std::string::npos) return "<one line>";
        return text.substr(start + 2, text.find("\r\n", start + 2) - start - 2);
    }
};

TEST_P(ShownNames, TheDownloadWritesTheChosenFileAndItsBoxesShowItsName) {
    const std::string file = inFolder(GetParam().file);
    unit().log(binaryBytes(5000));
    unit().downloadFault = modemsim::DownloadFault::StopsPartWay;
    unit().downloadStopAfter = 2000;
    main().mnuDataloggerDownload->trigger();
    fileDialogs.choose(file);
    frmDLTime().Command1_Click();
    run(60);
    frmDLing().cmdAbort_Click();
    for (int second = 0; gDownloadActive && second < 600; ++second) run(1);
    ASSERT_FALSE(gDownloadActive);
    EXPECT_EQ(pathLine(), shown(file));
    EXPECT_EQ(fileBytes(file), binaryBytes(2000));

    const std::string nowhere = inFolder("absent/" + std::string(GetParam().file));
    main().mnuDataloggerDownload->trigger();
    fileDialogs.choose(nowhere);
    frmDLTime().Command1_Click();
    EXPECT_EQ(pathLine(), shown(nowhere));
}

TEST_P(ShownNames, TheCaptureWritesTheChosenFileAndItsBoxShowsItsName) {
    const std::string file = inFolder(GetParam().file);
    fileDialogs.choose(file);
    main().mnuTransferCapture->trigger();
    modem.sendFromRemote(modemsim::reply::dataPacket("captured"), 0.1);
    run(1);
    main().mnuTransferCapture->trigger();
    EXPECT_EQ(fileBytes(file), "captured");
    EXPECT_TRUE(dialogs.boxes().empty());

    const std::string nowhere = inFolder("absent/" + std::string(GetParam().file));
    fileDialogs.choose(nowhere);
    main().mnuTransferCapture->trigger();
    EXPECT_EQ(pathLine(), shown(nowhere));
}

TEST_P(ShownNames, SendingAFileShowsItsNameAndSendsThatFile) {
    gBaudIndex[1] = 12;  // the local modem sends at 15360 bit/s: the transfer is short
    const std::string file = inFolder(GetParam().file);
    writeFile(file, binaryBytes(3000));
    QString label;
    fileDialogs.answer([&](const platform::FileDialogRequest&) {
        clock.after(0.5, [&] { label = frmUpload().lblFile->text(); });
        return std::optional<std::string>(file);
    });
    main().mnuTransferUpload_Click();
    EXPECT_EQ(label.toStdString(), shown(file));
    EXPECT_EQ(unit().received, binaryBytes(3000));

    const std::string missing = inFolder("missing.bin");
    fileDialogs.choose(missing);
    main().mnuTransferUpload_Click();
    EXPECT_EQ(pathLine(), shown(missing));
}

TEST_P(ShownNames, TheCapturesFileRefusedForTheDownloadShowsItsName) {
    const std::string file = inFolder(GetParam().file);
    fileDialogs.choose(file);
    main().mnuTransferCapture->trigger();
    unit().log("abc");
    main().mnuDataloggerDownload->trigger();
    fileDialogs.choose(file);
    frmDLTime().Command1_Click();
    EXPECT_EQ(lastBox(), "The file\r\n" + shown(file) +
                             "\r\nis receiving the capture. Choose another file for the download.");
    main().mnuTransferCapture->trigger();
}

TEST_P(ShownNames, AFileCutShortWhileSentShowsItsName) {
    gBaudIndex[1] = 12;
    serialPorts.cabling.outputPerSecond = 960;  // a port at 9600 bit/s: the file is still being sent at 2 s
    const std::string file = inFolder(GetParam().file);
    writeFile(file, binaryBytes(9000));
    fileDialogs.answer([&](const platform::FileDialogRequest&) {
        clock.after(2.0, [&] { QFile(QString::fromStdString(file)).resize(500); });
        return std::optional<std::string>(file);
    });
    main().mnuTransferUpload_Click();
    EXPECT_EQ(lastBox().rfind("The file\r\n" + shown(file) + "\r\ncould not be read to its end. ", 0), 0u)
        << lastBox();
}

TEST_P(ShownNames, AFileTooLargeToSendShowsItsName) {
    const std::string file = inFolder(GetParam().file);
    writeFile(file, "");
    // Sparse: more than a signed 32-bit count can hold, without the disk space.
    ASSERT_TRUE(QFile(QString::fromStdString(file)).resize(qint64{1} << 31));
    fileDialogs.choose(file);
    main().mnuTransferUpload_Click();
    EXPECT_EQ(lastBox(), "The file\r\n" + shown(file) + "\r\nis too large to send: 2147483648 bytes.");
    EXPECT_EQ(unit().received, "");
}

INSTANTIATE_TEST_SUITE_P(Names, ShownNames,
                         ::testing::Values(NameCase{"French", "données", "journal.log"},
                                           NameCase{"Norwegian", "måling", "Ålesund.log"},
                                           NameCase{"German", "Überwachung", "straße.log"},
                                           NameCase{"Chinese", "測量", "記録.log"},
                                           NameCase{"Separators", "north\u2028basin", "log\u2029file.log"}),
                         testing_support::CaseName{});

}  // namespace
}  // namespace transfer_test
