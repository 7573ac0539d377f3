// Sending a file through the menu against the simulated modem: what reaches the remote unit, the result
// box, Halt and its abort, the size limits, the controls during the transfer, and closing mid-transfer.
#include "transfer/upload.h"

#include <QFile>
#include <QProgressBar>
#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "link/comm_port.h"
#include "link/open_files.h"
#include "link/settings_file.h"
#include "modem-sim/replies.h"
#include "platform/program_end.h"
#include "transfer/common_dialog.h"
#include "transfer/frm_upload.h"
#include "transfer/frm_upload_abort.h"
#include "transfer/upload_abort.h"
#include "transfer_fixture.h"

namespace transfer_test {
namespace {

constexpr const char* kCompleted = "File Transfer Completed";
constexpr const char* kCutAtModem = "File Transfer to Modem Aborted";
constexpr const char* kCutOnLink = "Message Transmission Aborted";
const Lines kRegisterReads{"ATS11?", "ATS2?", "ATS8?", "ATO"};

class Upload : public TransferOnSim {
  protected:
    Upload() {
        gBaudIndex[1] = 12;  // the local modem sends at 15360 bit/s: estimates stay short
        // A port at 9600 bit/s, and a modem that takes "+++" only after a second of silence on line.
        serialPorts.cabling.outputPerSecond = 960;
        modem.options.escapeSilenceBefore = 1.0;
        start_ = mark();
    }

    // A file of `n` bytes of every value in the test's folder; its bytes are kept in `bytes`.
    std::string fileOf(size_t n, const std::string& name = "send.bin") {
        bytes = binaryBytes(n);
        writeFile(path(name), bytes);
        return path(name);
    }
    // Chooses `file` in the dialog, and runs `during` as it returns, so a test can schedule its actions
    // from the moment the bytes start.
    void send(const std::string& file, const std::function<void()>& during = {}) {
        fileDialogs.answer([file, during](const platform::FileDialogRequest&) {
            if (during) during();
            return std::optional<std::string>(file);
        });
        main().mnuTransferUpload_Click();
    }
    // Records what "Modem Transmission" shows from now until the next box comes.
    void followTransmissionBar() {
        transmission.clear();
        const size_t boxes = dialogs.boxes().size();
        QObject::connect(frmUpload().ProgressBar2, &QProgressBar::valueChanged, [this, boxes](int value) {
            if (dialogs.boxes().size() == boxes) transmission.push_back(value);
        });
    }
    // The highest value the bar showed before it read 100.
    int highestBelowTheEnd() const {
        const auto end = std::find(transmission.begin(), transmission.end(), 100);
        return end == transmission.begin() ? -1 : *std::max_element(transmission.begin(), end);
    }
    void sendHaltingAfter(const std::string& file, double seconds) {
        send(file, [this, seconds] { clock.after(seconds, [] { frmUpload().cmdHalt_Click(); }); });
    }

    std::string received() { return unit().received; }
    std::string box() const { return dialogs.boxTexts().empty() ? "<none>" : dialogs.boxTexts().back(); }
    Lines sentByUpload() const { return sentSince(start_); }
    // Each upload's own return on line is one "ATO"; an escape after a halt answers with another.
    long onLineReturns() const { return timesSent("ATO"); }

    // The bytes that reached the unit before the marker, which must end them.
    std::string beforeMarker() {
        const std::string got = received();
        const std::string marker = kAbortMarker;
        if (got.size() < marker.size() || got.compare(got.size() - marker.size(), marker.size(), marker) != 0)
            return "<no marker at the end>";
        return got.substr(0, got.size() - marker.size());
    }

    void expectControlsBack() {
        FrmMain& m = main();
        for (QAction* item : {m.mnuFile, m.mnuPredeploy, m.mnuAccousticComm, m.MnuConfig, m.mnuDatalogger,
                              m.mnuTransfer, m.mnuDiag, m.mnuHelp, m.mnuAccCommQTVSend})
            EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
        EXPECT_TRUE(m.cmdBaudSet[0]->isEnabled());
        EXPECT_TRUE(m.UpDown1->isEnabled());
        EXPECT_FALSE(frmUploadLoaded());
        EXPECT_FALSE(open_files::IsOpen(open_files::kSendFile));
        EXPECT_FALSE(gUploadDone);
    }

    std::string bytes;
    std::vector<int> transmission;
    size_t start_ = 0;
};

// --- sent whole

TEST_F(Upload, TheUnitReceivesExactlyTheFileInBothLoopForms) {
    // Up to 4096 bytes the clock starts after the last byte; above, once a block is with the modem.
    for (const size_t size : {0u, 1u, 3000u, 4096u, 4097u, 9000u}) {
        SCOPED_TRACE(size);
        unit().received.clear();
        const std::string file = fileOf(size);
        double shownAt = 0;
        send(file, [&] {
            shownAt = clock.monotonic();
            followTransmissionBar();
        });
        EXPECT_EQ(received(), bytes);
        EXPECT_EQ(box(), kCompleted);
        ASSERT_FALSE(transmission.empty());
        EXPECT_EQ(transmission.back(), 100) << "the bar when the box came";
        EXPECT_EQ(dialogs.boxes().back().style, platform::vbInformation);
        EXPECT_EQ(dialogs.boxes().back().title, "Kestrovin PC");
        // Reported only once the estimated transmission has run out.
        const float estimate = UploadEstimate(static_cast<int32_t>(size), 15360, 4);
        EXPECT_GE(clock.monotonic() - shownAt, estimate);
        expectControlsBack();
    }
    const Lines sent = sentByUpload();
    ASSERT_EQ(sent.size(), 6 * kRegisterReads.size());
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4), kRegisterReads);
}

TEST_F(Upload, AsksForAnExistingFileInTheCurrentFolder) {
    CommonDialog1().FileName = "capture.log";  // chosen last by another operation: not offered here
    send(fileOf(10));
    ASSERT_EQ(fileDialogs.shown().size(), 1u);
    const platform::FileDialogRequest& shown = fileDialogs.shown()[0];
    EXPECT_EQ(shown.kind, platform::FileDialogKind::Open);
    EXPECT_EQ(shown.title, "Open File to Upload");
    EXPECT_EQ(shown.filter, "All Files (*.*) | *.*");
    EXPECT_EQ(shown.fileName, "");
    EXPECT_EQ(shown.flags,
              platform::cdlOFNFileMustExist | platform::cdlOFNHideReadOnly | platform::cdlOFNPathMustExist);
    EXPECT_TRUE(testing_support::SameFolder(shown.initDir, ".")) << shown.initDir;
    EXPECT_EQ(gFileName, path("send.bin"));
}

TEST_F(Upload, AStartFolderNamedInLatin1IsTheDialogsFolderAndItsFileIsSent) {
    const std::string folder = enterFolderNamed("relev\xE9");
    bytes = binaryBytes(3000);
    std::ofstream(folder + "/send.bin", std::ios::binary) << bytes;
    send("./send.bin");
    ASSERT_EQ(fileDialogs.shown().size(), 1u);
    EXPECT_TRUE(testing_support::SameFolder(fileDialogs.shown()[0].initDir, folder))
        << fileDialogs.shown()[0].initDir;
    EXPECT_EQ(received(), bytes);
    EXPECT_EQ(box(), kCompleted);
}

TEST_F(Upload, NoFileChosenSendsNothingAndGivesTheControlsBack) {
    for (const char* answer : {"", "x"}) {
        SCOPED_TRACE(answer);
        if (*answer)
            fileDialogs.choose(answer);
        else
            fileDialogs.cancel();
        main().mnuTransferUpload_Click();
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_EQ(received(), "");
        expectControlsBack();
        EXPECT_EQ(linkState(), "ON LINE");
    }
}

TEST_F(Upload, AReadOnlyFileIsSentAndAMissingOneIsNeitherSentNorCreated) {
    const std::string file = fileOf(500, "readonly.bin");
    QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    send(file);
    EXPECT_EQ(received(), bytes);
    EXPECT_EQ(box(), kCompleted);

    unit().received.clear();
    send(path("missing.bin"));
    EXPECT_EQ(box(), "Unable to open the file\r\n" + path("missing.bin") + "\r\nNothing has been sent.");
    EXPECT_FALSE(exists(path("missing.bin")));
    EXPECT_EQ(received(), "");
    expectControlsBack();
}

// --- the size limit without handshaking

TEST_F(Upload, WithoutHandshakingTheModemsBufferBoundsTheFile) {
    serialPorts.cabling.outputPerSecond = 0;  // at once: only the limit matters here
    struct Case {
        int s11, s2;
        size_t size;
        bool sent;
    };
    const Case cases[] = {
        {0, 1, 12288, true},  {0, 1, 12289, false}, {0, 0, 16384, true},
        {0, 0, 16385, false}, {2, 1, 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "S11 " << c.s11 << ", S2 " << c.s2 << ", " << c.size << " bytes");
        modem.setReg(11, c.s11);
        modem.setReg(2, c.s2);
        unit().received.clear();
        send(fileOf(c.size));
        if (c.sent) {
            EXPECT_EQ(received(), bytes);
            EXPECT_EQ(box(), kCompleted);
        } else {
            EXPECT_EQ(received(), "");
            EXPECT_EQ(box(), FileTooLargeText(static_cast<int32_t>(c.size)));
            EXPECT_EQ(dialogs.boxes().back().title, "Error");
            EXPECT_EQ(dialogs.boxes().back().style, platform::vbExclamation);
        }
        EXPECT_EQ(gRegValue[11], c.s11);
        expectControlsBack();
    }
}

TEST_F(Upload, FollowsTheLocalModemAfterARemoteRegisterRead) {
    // The image holds the remote unit's registers: packet retries on, a short forwarding delay.
    gRegValue[2] = 1;
    gRegValue[8] = 4;
    modem.setReg(2, 0);
    modem.setReg(8, 25);
    send(fileOf(16384));
    EXPECT_EQ(received(), bytes);  // the remote's S2 would have refused it

    unit().received.clear();
    const long returns = onLineReturns();
    sendHaltingAfter(fileOf(9000), 2.0);
    EXPECT_EQ(onLineReturns() - returns, 2);  // the local S8 of 25 escapes
    EXPECT_EQ(beforeMarker(), bytes.substr(0, beforeMarker().size()));
}

// --- halted

TEST_F(Upload, HaltSendsTheMarkerAndEscapesOnlyAboveAForwardingDelayOf24) {
    struct Case {
        const char* name;
        int s8;
        size_t size;
        double haltAfter;
        const char* result;
        bool escaped, window;
    };
    const Case cases[] = {
        // 9000 bytes take 9.4 s to hand over: a halt at 2 s cuts the file.
        {"large, before the last byte, S8 24", 24, 9000, 2.0, kCutAtModem, false, true},
        {"large, before the last byte, S8 25", 25, 9000, 2.0, kCutAtModem, true, false},
        // 3000 bytes are handed over in 3.1 s; the estimate runs 2.9 s after them.
        {"small, after the last byte, S8 24", 24, 3000, 4.6, kCutOnLink, false, true},
        {"small, after the last byte, S8 25", 25, 3000, 4.6, kCutOnLink, true, false},
        {"small, before the last byte, S8 24", 24, 3000, 1.0, kCutAtModem, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modem.setReg(8, c.s8);
        unit().received.clear();
        const long returns = onLineReturns();
        bool windowShown = false;
        const std::string file = fileOf(c.size);
        send(file, [&] {
            clock.after(c.haltAfter, [] { frmUpload().cmdHalt_Click(); });
            clock.after(c.haltAfter + 2.5, [&] { windowShown = frmUploadAbortLoaded(); });
        });
        const std::string cut = beforeMarker();
        EXPECT_EQ(cut, bytes.substr(0, cut.size()));
        EXPECT_EQ(cut.size() == c.size, std::string(c.result) == kCutOnLink);
        EXPECT_EQ(box(), c.result);
        EXPECT_EQ(onLineReturns() - returns, c.escaped ? 2 : 1);
        EXPECT_EQ(windowShown, c.window);
        EXPECT_FALSE(frmUploadAbortLoaded());
        expectControlsBack();
    }
}

TEST_F(Upload, TheAbortWindowStaysForTheTimeTheModemStillTransmits) {
    // About 1970 bytes with the modem when halted, its clock not started: 1.03 + 0.2 + 1.2 s, shown 2 s.
    modem.setReg(8, 4);
    double haltedAt = 0, closedAt = 0;
    send(fileOf(9000), [&] {
        clock.after(2.0, [&] {
            haltedAt = clock.monotonic();
            frmUpload().cmdHalt_Click();
        });
    });
    closedAt = clock.monotonic();
    EXPECT_NEAR(closedAt - haltedAt, 2.0, 0.1);
}

// --- one block and one byte more

TEST_F(Upload, AFileOfOneBlockCanBeHaltedToItsEndAndOneByteMoreCannot) {
    // 4096 bytes take the small-file loop, 4097 the large one. Either file has left the port at 4.3 s and
    // its transmission runs to about 9 s: at 6 s only the small loop still offers Halt.
    modem.setReg(8, 4);
    struct Case {
        size_t size;
        bool haltOn;
        const char* result;
    };
    const Case cases[] = {{4096, true, kCutOnLink}, {4097, false, kCompleted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        unit().received.clear();
        bool haltOn = false;
        send(fileOf(c.size), [&] {
            clock.after(6.0, [&] {
                haltOn = frmUpload().cmdHalt->isEnabled();
                frmUpload().cmdHalt->click();
            });
        });
        EXPECT_EQ(haltOn, c.haltOn);
        EXPECT_EQ(box(), c.result);
        EXPECT_EQ(c.haltOn ? beforeMarker() : received(), bytes);
        expectControlsBack();
    }
}

// --- the abort's wait and a close of the main window

TEST_F(Upload, AClosedMainWindowEndsTheAbortsWaitOnceTheLineIsQuiet) {
    // Halted at 2 s with about 1970 bytes given to a modem sending at 2400 bit/s: it transmits for 8 s more.
    gBaudIndex[1] = 7;
    modem.setReg(8, 4);
    gSavedS13 = "003";
    gSavedS11 = "000";
    bool waitingAfterClose = true;
    EXPECT_THROW(send(fileOf(9000),
                      [&] {
                          clock.after(2.0, [] { frmUpload().cmdHalt_Click(); });
                          clock.after(3.0, [&] { main().close(); });
                          clock.after(4.0, [&] { waitingAfterClose = frmUploadAbortLoaded(); });
                      }),
                 platform::ProgramEnded);
    EXPECT_FALSE(waitingAfterClose);
    EXPECT_EQ(box(), kCutAtModem);
    // The line was quiet long enough for the close's escape: the modem took the restore commands.
    Lines expected = kRegisterReads;
    expected.insert(expected.end(), {"ATS13=003", "ATS11=000", "AT&W"});
    EXPECT_EQ(sentByUpload(), expected);
    const std::string cut = beforeMarker();
    EXPECT_EQ(cut, bytes.substr(0, cut.size()));
}

// --- a port that stops sending (the modem holding it off)

struct Stall {
    const char* name;
    bool atLastByte;  // stops once the last byte is in the port; otherwise 1.5 s into the transfer
    bool close;       // the main window is closed half a second later; otherwise Halt is clicked
    int s8;
    const char* result;
};

void PrintTo(const Stall& c, std::ostream* os) {
    *os << c.name;
}

class StalledPort : public Upload, public testing::WithParamInterface<Stall> {
  protected:
    // Sends 9000 bytes; the port starts sending again only after two minutes.
    void sendStalling() {
        const Stall& c = GetParam();
        modem.setReg(8, c.s8);
        const std::string file = fileOf(9000);
        send(file, [this, c] {
            const auto act = [this, c] {
                clock.after(0.5, [this, c] {
                    if (c.close)
                        main().close();
                    else
                        frmUpload().cmdHalt->click();
                });
            };
            const auto stall = [this, act] {
                serialPorts.cabling.outputStalled = true;
                act();
            };
            if (c.atLastByte)
                QObject::connect(frmUpload().ProgressBar1, &QProgressBar::valueChanged, [stall](int percent) {
                    if (percent == 100) stall();
                });
            else
                clock.after(1.5, stall);
            clock.after(120.0, [this] { serialPorts.cabling.outputStalled = false; });
        });
    }
};

TEST_P(StalledPort, TheUploadEndsWithoutWaitingForThePort) {
    const Stall& c = GetParam();
    const long returns = onLineReturns();
    if (c.close)
        EXPECT_THROW(sendStalling(), platform::ProgramEnded);
    else
        EXPECT_NO_THROW(sendStalling());
    EXPECT_LT(clock.monotonic(), 30.0);
    EXPECT_EQ(box(), c.result);
    // No escape behind bytes still in the port: there "+++" would be data.
    EXPECT_EQ(onLineReturns() - returns, 1);
    EXPECT_FALSE(frmUploadLoaded());
    EXPECT_FALSE(frmUploadAbortLoaded());
}

INSTANTIATE_TEST_SUITE_P(Upload, StalledPort,
                         testing::Values(Stall{"HaltWhileBytesAreHandedOver", false, false, 25, kCutAtModem},
                                         Stall{"CloseWhileBytesAreHandedOver", false, true, 25, kCutAtModem},
                                         Stall{"HaltOnceAllAreHandedOver", true, false, 4, kCutOnLink},
                                         Stall{"CloseOnceAllAreHandedOver", true, true, 25, kCutOnLink}),
                         testing_support::CaseName());

// A close held during Halt's escape on a port that does not empty: the abort gives up and sends no escape
// behind the unsent bytes, and neither may the close's restore. The run ends in order without it, and the
// user is told the registers were not restored.
TEST_F(Upload, AfterAnAbortGaveUpOnAStalledPortTheCloseRestoresNothing) {
    gSavedS13 = "003";
    gSavedS11 = "000";
    modem.setReg(8, 25);
    EXPECT_THROW(send(fileOf(9000),
                      [this] {
                          clock.after(1.5, [this] {
                              serialPorts.cabling.outputStalled = true;
                              frmUpload().cmdHalt->click();
                          });
                          clock.after(2.0, [] { frmMain().close(); });
                          clock.after(120.0, [this] { serialPorts.cabling.outputStalled = false; });
                      }),
                 platform::ProgramEnded);
    EXPECT_EQ(sentByUpload(), kRegisterReads);
    EXPECT_EQ(timesSent("+++"), 0);
    EXPECT_EQ(
        dialogs.boxTexts(),
        (Lines{kCutAtModem,
               "The local modem's registers could not be restored: the serial port did not send what it "
               "held."}));
    EXPECT_EQ(std::count(dialogs.modals().begin(), dialogs.modals().end(), "frmNoLocal"), 0);
    EXPECT_TRUE(exists(ConfigFilePath().toStdString()));
    EXPECT_EQ(modem.transcript().events().back().kind, modemsim::TranscriptEvent::Kind::PortClose);
}

// --- slower than estimated

TEST_F(Upload, HandingOverSlowerThanTheEstimateStillSendsEveryByte) {
    // A port at 4800 bit/s feeding a modem sending at 15360: the estimate runs out before the last byte.
    serialPorts.cabling.outputPerSecond = 480;
    send(fileOf(9000), [&] { followTransmissionBar(); });
    EXPECT_EQ(received(), bytes);
    EXPECT_EQ(box(), kCompleted);
    // Below 100 while the bytes are still being handed over, 100 only once the transmission is over.
    EXPECT_EQ(highestBelowTheEnd(), 99);
    EXPECT_EQ(transmission.back(), 100);
}

// --- the rest of the program meanwhile

TEST_F(Upload, MenusAndSettingsStayOffWhileArrivingDataIsShown) {
    bool anyOn = true;
    bool timerOn = false;
    std::string state;
    send(fileOf(6000), [&] {
        modem.sendFromRemote(modemsim::reply::dataPacket("arrived meanwhile"), 1.0);
        clock.after(3.0, [&] {
            FrmMain& m = main();
            anyOn = false;
            for (QAction* item : {m.mnuFile, m.mnuPredeploy, m.mnuAccousticComm, m.MnuConfig, m.mnuDatalogger,
                                  m.mnuTransfer, m.mnuDiag, m.mnuHelp})
                anyOn = anyOn || item->isEnabled();
            for (QWidget* control :
                 {static_cast<QWidget*>(m.cmdBaudSet[0]), static_cast<QWidget*>(m.UpDown2[1]),
                  static_cast<QWidget*>(m.cmdRemoteSet)})
                anyOn = anyOn || control->isEnabled();
            timerOn = m.Timer1->enabled();
            state = linkState();
        });
    });
    EXPECT_FALSE(anyOn);
    EXPECT_TRUE(timerOn);
    EXPECT_EQ(state, "ON LINE");
    EXPECT_NE(main().txtTerminal->text().find("arrived meanwhile"), std::string::npos);
    EXPECT_EQ(received(), bytes);
    expectControlsBack();
}

TEST_F(Upload, TheTerminalSendsNothingAmongTheFilesBytes) {
    int key = 'x';
    size_t boxesAfterF8 = 0;
    size_t boxesBeforeF8 = 0;
    send(fileOf(6000), [&] {
        clock.after(2.0, [&] {
            main().txtInput_KeyPress(key);
            boxesBeforeF8 = dialogs.boxes().size();
            main().Form_KeyDown(119, 0);  // F8: direct command mode
            boxesAfterF8 = dialogs.boxes().size();
        });
    });
    EXPECT_EQ(key, 0);
    EXPECT_EQ(boxesAfterF8, boxesBeforeF8) << "no caution box: the escape is not offered";
    EXPECT_EQ(timesSent("+++"), 0);
    EXPECT_EQ(received(), bytes);
    EXPECT_EQ(box(), kCompleted);
}

// --- ending early

TEST_F(Upload, AFileCutShortWhileSentEndsWithABoxNotCompleted) {
    const std::string file = fileOf(9000);
    send(file, [&] { clock.after(2.0, [&] { QFile(QString::fromStdString(file)).resize(500); }); });
    EXPECT_EQ(box().rfind("The file\r\n" + file + "\r\ncould not be read to its end. ", 0), 0u) << box();
    EXPECT_EQ(dialogs.boxTexts().size(), 1u);
    const std::string cut = beforeMarker();
    EXPECT_EQ(cut, bytes.substr(0, cut.size()));
    EXPECT_GT(cut.size(), 500u);
    expectControlsBack();
}

TEST_F(Upload, APulledAdapterEndsWithABoxNotCompleted) {
    send(fileOf(9000), [&] { clock.after(2.0, [&] { serialPorts.cabling.adapterPulled = true; }); });
    EXPECT_EQ(box().rfind("The serial port stopped taking the file. ", 0), 0u) << box();
    EXPECT_EQ(dialogs.boxTexts().size(), 1u);
    EXPECT_LT(received().size(), bytes.size());
    expectControlsBack();
}

TEST_F(Upload, ClosingTheMainWindowHaltsTheTransferThenClosesTheProgram) {
    gSavedS13 = "003";
    gSavedS11 = "000";
    EXPECT_THROW(send(fileOf(9000), [&] { clock.after(2.0, [&] { main().close(); }); }),
                 platform::ProgramEnded);
    EXPECT_EQ(box(), kCutAtModem);
    // No restore command, no escape among the file bytes: the marker ends them.
    const std::string cut = beforeMarker();
    EXPECT_EQ(cut, bytes.substr(0, cut.size()));
    Lines expected = kRegisterReads;
    expected.insert(expected.end(), {"ATS13=003", "ATS11=000", "AT&W"});
    EXPECT_EQ(sentByUpload(), expected);
    EXPECT_EQ(modem.transcript().events().back().kind, modemsim::TranscriptEvent::Kind::PortClose);
    EXPECT_FALSE(frmUploadLoaded());
}

// The system ends the run (no exit warning, no waiting): the transfer stops quietly under it.
class UploadAtSystemEnd : public Upload {
  protected:
    void endRunAfter(double seconds, bool halted) {
        send(fileOf(9000), [this, seconds, halted] {
            if (halted) clock.after(2.0, [] { frmUpload().cmdHalt_Click(); });
            clock.after(seconds, [] { frmMain().Unload(platform::vbAppWindows); });
        });
        EXPECT_FALSE(CommPort().portOpen());
        EXPECT_FALSE(frmUploadLoaded());
        EXPECT_FALSE(frmUploadAbortLoaded());
        EXPECT_FALSE(open_files::IsOpen(open_files::kSendFile));
        EXPECT_TRUE(dialogs.boxes().empty());
        const std::string cut = halted ? beforeMarker() : received();
        EXPECT_EQ(cut, bytes.substr(0, cut.size()));
    }
};

TEST_F(UploadAtSystemEnd, WhileBytesAreHandedOver) {
    endRunAfter(2.0, false);
}

TEST_F(UploadAtSystemEnd, WhileTheAbortWindowWaits) {
    endRunAfter(3.0, true);
}

}  // namespace
}  // namespace transfer_test
