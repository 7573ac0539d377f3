// One user's session on a real serial line, from the splash to the end of the run: the simulated modem
// serves as its own process on a pseudo-terminal; the program runs here on its own clock, serial control
// and per-user settings store, in a folder of its own. Only its boxes and modal windows are answered by
// the script, without a nested event loop.
//
// Everything waits in real time, about a minute in all: the program's waits run to their time-out
// whenever a reply is shorter than the count they wait for. Nothing here judges how long anything took.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "link/shared_state.h"
#include "modem-sim/remote_unit.h"
#include "modem_sim_process.h"
#include "operations/frm_noise.h"
#include "operations/frm_ping_test.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/program_end.h"
#include "platform/qt_serial_control.h"
#include "platform/qt_settings_store.h"
#include "real_time.h"
#include "release/frm_fsk_cmd.h"
#include "shell/frm_exit.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_splash.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_upload.h"

namespace {

using Lines = std::vector<std::string>;
using testing_support::ShownBox;

const std::string kCrLf = "\r\n";
// What the remote unit sends back for every line typed to it: two lines, the second without its end.
const std::string kPayload = "depth 412.5 m" + kCrLf + "water 3.9 C";

// A box as "text" (style, title).
std::string shown(const ShownBox& box) {
    return "\"" + box.text + "\" (" + std::to_string(box.style) + ", " + box.title + ")";
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<no " + path.toStdString() + ">";
}

void writeFile(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A key as the keyboard delivers it to the control.
void pressKey(QWidget* control, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(control, &release);
}

void typeLine(QWidget* control, const std::string& line) {
    for (const char c : line) pressKey(control, QChar(c).toUpper().unicode(), QString(QChar(c)));
    pressKey(control, Qt::Key_Return, "\r");
}

// What the program said to the modem, in order: its command lines, its escapes ("+++") and, marked, the
// lines it passed on to the remote unit while on line.
Lines conversation(const std::vector<e2e::TranscriptEntry>& transcript) {
    Lines lines;
    for (const auto& e : transcript) {
        if (e.kind == "host-raw") lines.push_back(e.bytes);
        if (e.kind == "host") lines.push_back(e.onLine ? "on line: " + e.bytes : e.bytes);
    }
    return lines;
}

std::string modemSent(const std::vector<e2e::TranscriptEntry>& transcript) {
    std::string bytes;
    for (const auto& e : transcript)
        if (e.kind == "modem") bytes += e.bytes;
    return bytes;
}

// The port was closed after the program's last line (the modem may still be putting out its reply then).
bool portClosedLast(const std::vector<e2e::TranscriptEntry>& transcript) {
    const auto lastHostLine = std::find_if(transcript.rbegin(), transcript.rend(), [](const auto& e) {
        return e.kind == "host" || e.kind == "host-raw";
    });
    return std::any_of(transcript.rbegin(), lastHostLine,
                       [](const auto& e) { return e.kind == "port-close"; });
}

// The program's world for one run: the real per-user settings store under a configuration folder of its
// own, and the real serial ports; the fixture gives it a working folder of its own.
class Session : public testing_support::RealTimeFixture {
  protected:
    Session() {
        useConfigHome(configHome_.path().toLocal8Bit());
        platform::setSettingsStore(&store_);
        platform::setSerialFactory(&serialPorts_);
    }
    ~Session() override {
        // The windows own the serial control and its timers: they go while the services still exist.
        platform::FormRegistry::instance().resetAll();
        platform::setSerialFactory(nullptr);
        platform::setSettingsStore(&settings);
        useConfigHome(savedConfigHome_);
    }

    static QString inWork(const QString& name) { return QDir::current().filePath(name); }
    QString storeFile() const { return configHome_.filePath("KestrovinPC/KestrovinPC.conf"); }
    // The per-user store names the port and where COM1 leads.
    void storeNamesLink(const QString& link) const {
        writeFile(storeFile(), "[Comms]\nCommPort=\" 1\"\n\n[Ports]\nCOM1=\"" + link.toStdString() + "\"\n");
    }

  private:
    static void useConfigHome(const QByteArray& folder) {
        if (folder.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", folder);
        // The store's folder is taken once per process; this puts it where the variable now points.
        const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

    QByteArray savedConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir configHome_;
    platform::QtSettingsStore store_;
    platform::QtSerialFactory serialPorts_;
};

TEST_F(Session, MainRoad) {
    // The local modem on its line: S7 = 4 half-seconds (remote time-out 4 s), a remote unit 750 m away
    // that answers within the local modem's acoustic time-out and answers each typed line with a packet.
    const QString link = inWork("ttySIM");
    const QString transcriptFile = inWork("modem-sim.transcript");
    e2e::ModemSimProcess modem({"--link", link, "--transcript", transcriptFile, "--reg", "7=4", "--overhead",
                                "0.5", "--range-m", "750", "--answer-lines", QString::fromLatin1(kPayload)});
    ASSERT_EQ(modem.readyLine().rfind("READY /dev/", 0), 0u) << modem.readyLine();

    // The store names the link; the settings file of an earlier run asks for feet at 1480 m/s, and names
    // a port that the store overrides.
    storeNamesLink(link);
    writeFile(inWork("Kestrovin.CFG"), "PORT=4\r\nPCBAUD=2\r\nRNGUNIT=3\r\nSOUNDSPD=1480\r\nSPDUNIT=0\r\n");

    // Start-up: the splash, the local modem prepared, the remote-ID window offering the ID the modem
    // addresses; the user enters the unit's ID and clicks OK.
    std::string idOffered;
    dialogs.expectModal("frmIDSelect", [&](platform::Form&) {
        idOffered = frmIDSelect().txtID->text().toStdString();
        frmIDSelect().txtID->setText("7");
        frmIDSelect().cmdOK_Click();
    });
    ASSERT_NO_THROW(StartProgram());
    FrmMain& main = frmMain();
    EXPECT_EQ(idOffered, "7");
    EXPECT_FALSE(frmSplashLoaded());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.StatusBar1->panel(1), "COM 1");
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");
    EXPECT_EQ(main.StatusBar1->panel(3), "LOW FREQ BAND");
    EXPECT_EQ(main.lblBatt[1]->caption(), "24.1V");  // the local modem's transmit voltage
    const std::string welcomed = "+++" + kCrLf + "Welcome to KestrovinPC!" + kCrLf;
    EXPECT_EQ(main.txtTerminal->text(), welcomed);
    EXPECT_TRUE(dialogs.boxes().empty());

    // A line typed in chat mode goes to the remote with Enter; the packet that answers it shows in the
    // terminal exactly as sent.
    typeLine(main.txtInput, "hello remote");
    EXPECT_EQ(main.txtInput->toPlainText(), "");
    EXPECT_TRUE(eventsUntil([&] { return endsWith(main.txtTerminal->text(), kPayload); }));
    EXPECT_EQ(main.txtTerminal->text(), welcomed + "hello remote" + kCrLf + kPayload);
    EXPECT_EQ(main.ProgressBar1[0]->value(), 89 - 30);  // the packet's AGC:30

    // Acoustic Communication > Get Range: 750 m at 1500 m/s is 740 m at 1480 m/s, shown in feet.
    main.mnuAccCommRange->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(shown(dialogs.boxes().back()), "\"Range to Remote Modem 7 = 2427.8 ft\" (64, Kestrovin PC)");
    EXPECT_EQ(main.lblRange->caption(), "2427.8 ft");
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");
    EXPECT_EQ(main.txtTerminal->text(), "+++");  // the escape replaced the terminal's text

    // Acoustic Communication > Get Remote Status.
    main.mnuAccCommStatus->trigger();
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(shown(dialogs.boxes().back()),
              "\"Remote Modem Status has been Updated\" (64, Get Remote Status)");
    EXPECT_EQ(main.lblBatt[3]->caption(), "23.9V");  // the remote's transmit voltage
    EXPECT_EQ(main.lblPower[1]->caption(), "FULL");  // its power level 8
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");

    // Closing the main window from its title bar: the exit warning, answered OK with "Don't show me this
    // message again" ticked; the run ends.
    std::string warning;
    dialogs.expectModal("FrmExit", [&](platform::Form&) {
        warning = frmExit().txtMessage->text();
        frmExit().chkNoShowExit->setChecked(true);
        frmExit().cmdOK_Click();
    });
    EXPECT_TRUE(main.Unload(platform::vbFormControlMenu));
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_EQ(warning.rfind("WARNING!! You are Exiting with Idle Time Set to " + kCrLf, 0), 0u) << warning;
    EXPECT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.modals(), (Lines{"frmIDSelect", "FrmExit"}));
    dialogs.verifyAllUsed();

    // What the modem heard, in order; the restore gives back S13 and S11 as the start-up found them.
    ASSERT_TRUE(modem.finish());
    const auto transcript = e2e::readTranscript(transcriptFile);
    EXPECT_EQ(conversation(transcript),
              (Lines{// start-up
                     "+++", "AT", "ATS?", "ATS10=255", "ATS24?", "ATS5=0", "ATS13=2", "ATS15=0", "ATS17=1",
                     "ATS19=0", "AT", "AT", "ATS11=1", "AT&W", "ATV", "ATT2", "ATT1", "ATEC7:ER44",
                     "ATEC7,EQ", "ATO",
                     // the typed line
                     "on line: hello remote",
                     // Get Range
                     "+++", "ATR7", "ATO",
                     // Get Remote Status
                     "+++", "ATEC7,EQ", "AT$BN7", "ATO",
                     // the end of the run
                     "+++", "ATS13=003", "ATS11=000", "AT&W"}));
    EXPECT_NE(modemSent(transcript).find("DATA(" + std::to_string(kPayload.size()) + "):" + kPayload),
              std::string::npos);
    EXPECT_TRUE(portClosedLast(transcript));

    // The settings file, in its full form, starts with the store's port and the units the run used (the
    // planner's lines follow); the store keeps the choice made in the exit warning.
    const std::string written = fileBytes(inWork("Kestrovin.CFG"));
    EXPECT_EQ(written.substr(0, written.find("Temp=")),
              "PORT=1\r\nPCBAUD=2\r\nRNGUNIT=3\r\nSOUNDSPD=1480.\r\nSPDUNIT=0\r\n");
    QSettings stored(storeFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("NoShows/frmExit").toString(), "1");
    EXPECT_EQ(stored.value("Comms/CommPort").toString(), " 1");
}

// The user closes the main window while Get Range waits for the remote unit: the close waits until the
// link is back on line, then runs the exit warning, the restore, the settings file and the port's close,
// and the program ends there.
TEST_F(Session, CloseDuringAnOperationEndsTheRunInOrder) {
    const QString link = inWork("ttySIM");
    const QString transcriptFile = inWork("modem-sim.transcript");
    e2e::ModemSimProcess modem({"--link", link, "--transcript", transcriptFile, "--range-m", "750"});
    ASSERT_EQ(modem.readyLine().rfind("READY /dev/", 0), 0u) << modem.readyLine();
    storeNamesLink(link);
    dialogs.expectModal("frmIDSelect", [](platform::Form&) { frmIDSelect().cmdOK_Click(); });
    ASSERT_NO_THROW(StartProgram());
    ASSERT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");

    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK_Click(); });
    QTimer::singleShot(1500, &frmMain(), [] { frmMain().close(); });  // inside the wait for the range
    EXPECT_THROW(frmMain().mnuAccCommRange_Click(), platform::ProgramEnded);
    EXPECT_FALSE(frmMainLoaded());
    dialogs.verifyAllUsed();

    ASSERT_TRUE(modem.finish());
    const auto transcript = e2e::readTranscript(transcriptFile);
    const Lines said = conversation(transcript);
    ASSERT_GE(said.size(), 7u);
    EXPECT_EQ(Lines(said.end() - 7, said.end()),
              (Lines{"+++", "ATR7", "ATO", "+++", "ATS13=003", "ATS11=000", "AT&W"}));
    EXPECT_TRUE(portClosedLast(transcript));
    EXPECT_TRUE(QFile::exists(inWork("Kestrovin.CFG")));
}

// Diagnostic > Noise Test for a few seconds, halted; then Diagnostic > Ping Test: start, a new frequency,
// stop, and the window closed. The ping letters cross the real line one by one, without CR.
TEST_F(Session, NoiseAndPingTestsOverARealLine) {
    const QString link = inWork("ttySIM");
    const QString transcriptFile = inWork("modem-sim.transcript");
    e2e::ModemSimProcess modem({"--link", link, "--transcript", transcriptFile});
    ASSERT_EQ(modem.readyLine().rfind("READY /dev/", 0), 0u) << modem.readyLine();
    storeNamesLink(link);
    dialogs.expectModal("frmIDSelect", [](platform::Form&) { frmIDSelect().cmdOK_Click(); });
    ASSERT_NO_THROW(StartProgram());
    FrmMain& main = frmMain();
    main.ProgressBar1[1]->setValue(0);

    QTimer::singleShot(3500, &main, [] { frmNoise().cmdStop->click(); });
    main.mnuDiagNoise->trigger();
    EXPECT_EQ(main.ProgressBar1[1]->value(), 80 - 0x3C);  // the simulated stream's 3C-40
    EXPECT_FALSE(frmNoiseLoaded());
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");

    std::string stateWhileOpen;
    dialogs.expectModal("frmPingTest", [&](platform::Form&) {
        FrmPingTest& ping = frmPingTest();
        stateWhileOpen = main.StatusBar1->panel(2);
        ping.cmdStart->click();
        ping.Slider1->setValue(12);
        ping.cmdSet->click();
        ping.cmdStop->click();
        ping.close();
    });
    main.mnuDiagPing->trigger();
    EXPECT_EQ(stateWhileOpen, "PING TEST");
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");

    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK_Click(); });
    EXPECT_TRUE(main.Unload(platform::vbFormControlMenu));
    dialogs.verifyAllUsed();

    ASSERT_TRUE(modem.finish());
    const auto transcript = e2e::readTranscript(transcriptFile);
    const Lines said = conversation(transcript);
    // After the start-up's own "ATT2" and "ATT1", the noise test's; then the ping test's.
    const auto ping = std::find(said.begin(), said.end(), "ATT4");
    ASSERT_GE(ping - said.begin(), 5);
    EXPECT_EQ(Lines(ping - 5, ping + 3), (Lines{"+++", "ATT2", "ATT1", "ATO", "+++", "ATT4", "ATO", "+++"}));
    std::string letters;
    for (const auto& e : transcript)
        if (e.kind == "host-ping") letters += e.bytes;
    EXPECT_EQ(letters, "PF12KSX");
}

// Diagnostic > Send FSK Release Commands: a tone command and one interrogation against the simulated modem,
// whose unit answers on 7 kHz with pings at 7.5 kHz; closing the tool returns the link on line.
TEST_F(Session, FskToolSendsAToneAndTransponds) {
    const QString link = inWork("ttySIM");
    const QString transcriptFile = inWork("modem-sim.transcript");
    // A 4 s range gate and a 4 s tone keep the run short.
    e2e::ModemSimProcess modem({"--link", link, "--transcript", transcriptFile, "--reg", "7=8", "--reg",
                                "51=4", "--range-m", "500", "--overhead", "0.5"});
    ASSERT_EQ(modem.readyLine().rfind("READY /dev/", 0), 0u) << modem.readyLine();
    storeNamesLink(link);
    dialogs.expectModal("frmIDSelect", [](platform::Form&) { frmIDSelect().cmdOK_Click(); });
    ASSERT_NO_THROW(StartProgram());
    ASSERT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");

    std::string status;
    std::string log;
    dialogs.answerBox(platform::vbNo);
    dialogs.expectModal("frmFSKCmd", [&](platform::Form& f) {
        auto& w = static_cast<FrmFSKCmd&>(f);
        w.SendButton->click();
        status = w.Status->caption();
        w.XpndrButton->click();
        log = w.Text1->text();
        w.DoneButton->click();
    });
    frmMain().mnuDiagFSKCmd->trigger();
    EXPECT_EQ(status, "Tone sent");
    EXPECT_NE(log.find("]  interrogating @ 7.00 kHz\r\n   07.50 kHz: 1 pings, range = 0500m\r\n\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    dialogs.verifyAllUsed();

    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK_Click(); });
    EXPECT_TRUE(frmMain().Unload(platform::vbFormControlMenu));
    ASSERT_TRUE(modem.finish());
    const Lines said = conversation(e2e::readTranscript(transcriptFile));
    const auto tool = std::find(said.begin(), said.end(), "ATS51?");
    ASSERT_NE(tool, said.end());
    EXPECT_EQ(Lines(tool - 1, tool + 7),
              (Lines{"+++", "ATS51?", "ATS40?", "ATS7?", "AT%Q7000,A", "ATN7000", "ATO", "+++"}));
}

TEST_F(Session, DataloggerDownloadOverTheLine) {
    // A unit sending at 15360 bit/s with 3000 bytes in its datalogger.
    const QString link = inWork("ttySIM");
    const QString transcriptFile = inWork("modem-sim.transcript");
    e2e::ModemSimProcess modem({"--link", link, "--transcript", transcriptFile, "--reg", "7=4", "--overhead",
                                "0.5", "--range-m", "750", "--buffer-bytes", "3000", "--remote-reg", "4=13"});
    ASSERT_EQ(modem.readyLine().rfind("READY /dev/", 0), 0u) << modem.readyLine();
    writeFile(storeFile(), "[Comms]\nCommPort=\" 1\"\n\n[Ports]\nCOM1=\"" + link.toStdString() + "\"\n");
    dialogs.expectModal("frmIDSelect", [&](platform::Form&) {
        frmIDSelect().txtID->setText("7");
        frmIDSelect().cmdOK_Click();
    });
    ASSERT_NO_THROW(StartProgram());
    FrmMain& main = frmMain();

    // Datalogger > Download Remote Buffer, Continue, a log file.
    main.mnuDataloggerDownload->trigger();
    ASSERT_TRUE(frmDLTimeLoaded() && frmDLTime().isVisible());
    EXPECT_EQ(frmDLTime().Label5->caption(), "There are  3000 Bytes Stored");
    fileDialogs.choose(inWork("unit7.log").toStdString());
    frmDLTime().Command1_Click();
    EXPECT_TRUE(eventsUntil([] { return !gDownloadActive; }, 60.0));
    EXPECT_EQ(fileBytes(inWork("unit7.log")), modemsim::sampleLog(3000));
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().back().text, "Download Complete");
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");

    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK_Click(); });
    EXPECT_TRUE(main.Unload(platform::vbFormControlMenu));
    ASSERT_TRUE(modem.finish());
    const Lines said = conversation(e2e::readTranscript(transcriptFile));
    const Lines download{"+++", "AT$BN7", "at$bt7", "ATO"};
    EXPECT_NE(std::search(said.begin(), said.end(), download.begin(), download.end()), said.end());
}

TEST_F(Session, SendFileOverTheLine) {
    // The local modem sends at 15360 bit/s: a file of 3,000 bytes takes under 3 s on the link.
    const QString link = inWork("ttySIM");
    const QString transcriptFile = inWork("modem-sim.transcript");
    e2e::ModemSimProcess modem({"--link", link, "--transcript", transcriptFile, "--reg", "4=13"});
    ASSERT_EQ(modem.readyLine().rfind("READY /dev/", 0), 0u) << modem.readyLine();
    storeNamesLink(link);
    dialogs.expectModal("frmIDSelect", [&](platform::Form&) {
        frmIDSelect().txtID->setText("7");
        frmIDSelect().cmdOK_Click();
    });
    ASSERT_NO_THROW(StartProgram());
    FrmMain& main = frmMain();

    Lines fileLines;
    std::string file;
    for (int i = 1; file.size() < 3000; ++i) {
        fileLines.push_back("on line: reading " + std::to_string(i) + " depth 412.5 m");
        file += "reading " + std::to_string(i) + " depth 412.5 m" + kCrLf;
    }
    writeFile(inWork("readings.txt"), file);
    fileDialogs.choose(inWork("readings.txt").toStdString());
    main.mnuTransferUpload->trigger();
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(shown(dialogs.boxes().back()), "\"File Transfer Completed\" (64, Kestrovin PC)");
    EXPECT_FALSE(frmUploadLoaded());
    EXPECT_EQ(main.StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(main.mnuTransfer->isEnabled());

    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK_Click(); });
    EXPECT_TRUE(main.Unload(platform::vbFormControlMenu));
    ASSERT_TRUE(modem.finish());
    const Lines said = conversation(e2e::readTranscript(transcriptFile));
    Lines upload{"+++", "ATS11?", "ATS2?", "ATS8?", "ATO"};
    upload.insert(upload.end(), fileLines.begin(), fileLines.end());
    upload.push_back("+++");  // the end of the run's restore: nothing between the file and it
    EXPECT_NE(std::search(said.begin(), said.end(), upload.begin(), upload.end()), said.end());
}

}  // namespace
