// The release window against the simulated modem: the code entry, the confirmation, both kinds'
// exchange with their labels, boxes and modes, and the burn-wire watch.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPoint>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "release/frm_release.h"
#include "release/frm_release_confirm.h"
#include "shell/frm_main.h"
#include "window_place.h"

namespace {

using modemsim::ReleaseConfirmation;
using modemsim::UnitType;
using platform::Form;

constexpr int kId = 7;
constexpr const char* kCode = "4711";
constexpr const char* kWaiting = "Release Confirmation:  Waiting for Confirmation...";
constexpr const char* kMainNotice =
    "The Vexlo Modem has been released. Use the Auto-Range command to track it.";

class ReleaseWindow : public testing_support::SimFixture {
  protected:
    ReleaseWindow() {
        modem.setReg(7, 20);  // the local modem waits 10 s for the remote unit
        InitGlobals();
        OpenCommPort();
        gRemoteTimeout = 12.0f;
        gRemoteFound = true;
        dialogs.onEveryModal("frmNoRemote", [](Form& f) { f.Unload(); });
        dialogs.onEveryModal("frmRange", [this](Form& f) {
            rangerShown = true;
            f.Unload();
        });
    }

    modemsim::RemoteUnit& addressUnit(UnitType type, int id = kId) {
        modemsim::RemoteUnit& u = useRemote(id, type);
        u.releaseCode = 4711;
        gRemoteId = static_cast<int16_t>(id);
        gRemoteIsRelease = type == UnitType::Release;
        gRemoteIsBurnRelease = type == UnitType::BurnWire;
        modem.setOnLine(false);
        GoOnline();
        return u;
    }

    // Opens the window, types the code and presses Send; YES in the confirmation unless it is switched off.
    void send(const std::string& code) {
        ShowReleaseDialog();
        window = &frmRelease();  // the object stays readable after it has unloaded
        window->txtCode->setText(QString::fromStdString(code));
        if (settings.get("KestrovinPC", "NoShows", "frmReleaseConfirm", "0") != "1")
            dialogs.expectModal("frmReleaseConfirm", [](Form&) { frmReleaseConfirm().Command1->click(); });
        window->cmdSend->click();
    }
    void skipConfirmation() { settings.save("KestrovinPC", "NoShows", "frmReleaseConfirm", "1"); }

    long sent(const std::string& line) const {
        const auto lines = modem.commandsSent();
        return std::count(lines.begin(), lines.end(), line);
    }
    long releaseCommands() const {
        const auto lines = modem.commandsSent();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("AT$R", 0) == 0 || l.rfind("AT$N", 0) == 0;
        });
    }
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> titles;
        for (const auto& b : dialogs.boxes()) titles.push_back(b.title);
        return titles;
    }
    bool entryEnabled() {
        FrmRelease& w = frmRelease();
        return w.cmdSend->isEnabled() && w.cmdCancel->isEnabled() && w.txtCode->isEnabled();
    }
    bool menusOn() { return frmMain().mnuAccousticComm->isEnabled(); }
    long lostLocalWindows() const {
        return std::count(dialogs.modals().begin(), dialogs.modals().end(), "frmNoLocal");
    }

    bool rangerShown = false;
    FrmRelease* window = nullptr;
};

// ---- the code: what is typed -> whether anything goes to the unit, and what

struct CodeCase {
    const char* name;
    const char* typed;
    const char* line;  // nullptr: nothing sent
    const char* box;
    const char* title;
};

class ReleaseCode : public ReleaseWindow, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ReleaseCode, OnlyAProperCodeReachesTheUnitExactlyAsTyped) {
    const CodeCase& c = GetParam();
    skipConfirmation();
    addressUnit(UnitType::Release).confirmAfter = 1;
    send(c.typed);
    EXPECT_EQ(releaseCommands(), c.line ? 1 : 0);
    if (c.line) {
        EXPECT_EQ(sent(c.line), 1);
    }
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes()[0].text, c.box);
    EXPECT_EQ(dialogs.boxes()[0].title, c.title);
    if (c.line) return;
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_TRUE(entryEnabled());
    EXPECT_TRUE(gOnLine);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ReleaseCode,
    ::testing::Values(
        CodeCase{"BlanksAroundDropped", " 4711 ", "AT$R7,4711",
                 "Vexlo Release has been Released! Use the Auto-range command to check the range.",
                 "Release Confirmation"},
        CodeCase{"HighestCode", "65535", "AT$R7,65535",
                 "Error! Invalid release code sent. Verify the release code.", "Error"},
        CodeCase{"LeadingZerosKept", "04711", "AT$R7,04711",
                 "Vexlo Release has been Released! Use the Auto-range command to check the range.",
                 "Release Confirmation"},
        CodeCase{"AboveTheRange", "65536", nullptr, "Error: 65536 is Not a Proper Release Code",
                 "Improper Code"},
        CodeCase{"Exponent", "12E3", nullptr, "Error: 12E3 is Not a Proper Release Code", "Improper Code"},
        CodeCase{"Negative", "-1", nullptr, "Error: -1 is Not a Proper Release Code", "Improper Code"},
        CodeCase{"Sign", "+12", nullptr, "Error: +12 is Not a Proper Release Code", "Improper Code"},
        CodeCase{"DecimalPoint", "1.5", nullptr, "Error: 1.5 is Not a Proper Release Code", "Improper Code"},
        CodeCase{"Comma", "1,5", nullptr, "Error: 1,5 is Not a Proper Release Code", "Improper Code"},
        CodeCase{"Letter", "12a", nullptr, "Error: 12a is Not a Proper Release Code", "Improper Code"},
        CodeCase{"BlanksOnly", "   ", nullptr, "Error:     is Not a Proper Release Code", "Improper Code"},
        CodeCase{"Empty", "", nullptr, "You Must Enter the Release Code!", "No Code"}),
    testing_support::CaseName());

// ---- the confirmation window and its stored choice

TEST_F(ReleaseWindow, NoSendsNothingAndAnEmptyCodeIsReportedOnlyAfterYes) {
    addressUnit(UnitType::Release);
    ShowReleaseDialog();
    dialogs.expectModal("frmReleaseConfirm", [](Form&) {
        EXPECT_EQ(frmReleaseConfirm().Label1->caption(), "This will release the VEXLO Release with ID:");
        EXPECT_EQ(frmReleaseConfirm().Label2->caption(), "Are you sure you want to release it?");
        EXPECT_EQ(frmReleaseConfirm().txtID->text().toStdString(), " 7");
        EXPECT_FALSE(frmRelease().cmdSend->isEnabled());
        EXPECT_EQ(frmRelease().lblModemBusy->caption(), "");  // the modem is busy with this window's Send
        frmReleaseConfirm().Command2->click();
    });
    frmRelease().cmdSend->click();
    EXPECT_TRUE(gReleaseCancelled);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(entryEnabled());

    dialogs.expectModal("frmReleaseConfirm", [](Form&) { frmReleaseConfirm().Command1->click(); });
    frmRelease().cmdSend->click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].title, "No Code");
    EXPECT_EQ(releaseCommands(), 0);
}

TEST_F(ReleaseWindow, OnlyYesConfirmsEvenAfterAnEarlierYes) {
    addressUnit(UnitType::Release);
    ShowReleaseDialog();
    dialogs.expectModal("frmReleaseConfirm", [](Form&) { frmReleaseConfirm().Command1->click(); });
    frmRelease().cmdSend->click();  // YES, then "No Code"
    ASSERT_FALSE(gReleaseCancelled);
    // The question closed without an answer (the end of the run closes every window): nothing goes out.
    frmRelease().txtCode->setText(QStringLiteral("4711"));
    dialogs.expectModal("frmReleaseConfirm", [](Form& f) { f.Unload(); });
    frmRelease().cmdSend->click();
    EXPECT_TRUE(gReleaseCancelled);
    EXPECT_EQ(releaseCommands(), 0);
    EXPECT_TRUE(entryEnabled());
}

TEST_F(ReleaseWindow, DontShowAgainIsStoredAndReadAtTheNextOpening) {
    addressUnit(UnitType::Release);
    ShowReleaseDialog();
    dialogs.expectModal("frmReleaseConfirm", [](Form&) {
        frmReleaseConfirm().chkNoShowRelease->setChecked(true);
        frmReleaseConfirm().Command2->click();
    });
    frmRelease().cmdSend->click();
    EXPECT_EQ(settings.get("KestrovinPC", "NoShows", "frmReleaseConfirm", ""), "1");
    EXPECT_NE(gNoShowReleaseConfirm, 0);
    frmRelease().cmdCancel->click();
    gNoShowReleaseConfirm = 0;

    ShowReleaseDialog();  // reads the stored choice again: no question this time
    EXPECT_NE(gNoShowReleaseConfirm, 0);
    frmRelease().cmdSend->click();
    EXPECT_EQ(dialogs.modals(), std::vector<std::string>{"frmReleaseConfirm"});
    EXPECT_EQ(dialogs.boxes().back().title, "No Code");
}

// ---- the window itself

TEST_F(ReleaseWindow, OpensForTheUnitAddressedWithItsStates) {
    addressUnit(UnitType::BurnWire, 42);
    frmMain().mnuAccCommSndReleaseCmd_Click();
    ASSERT_TRUE(frmReleaseLoaded());
    FrmRelease& w = frmRelease();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(gReleaseFormOpen);
    EXPECT_EQ(w.windowTitle().toStdString(), "Send Release Command");
    EXPECT_EQ(
        w.lblMessage->caption(),
        "This command will release the VEXLO Modem with ID 42.\rTo release, enter the release code and click "
        "SEND.\rTo cancel, click the CANCEL button.");
    EXPECT_EQ(w.lblPassword->caption(), "Release Code Status:");
    EXPECT_EQ(w.lblConfirmation->caption(), "");
    EXPECT_TRUE(entryEnabled());
    EXPECT_FALSE(w.cmdRange->isEnabled());
    EXPECT_FALSE(w.cmdStatus->isEnabled());
    EXPECT_FALSE(w.closeBoxEnabled());
    EXPECT_FALSE(w.isShownModal());
    EXPECT_TRUE(menusOn());  // modeless: the main window stays usable

    // Esc presses Cancel only while Cancel is enabled.
    const auto pressEsc = [&w] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &esc);
    };
    w.cmdCancel->setEnabled(false);
    pressEsc();
    EXPECT_TRUE(frmReleaseLoaded());
    w.cmdCancel->setEnabled(true);
    pressEsc();
    EXPECT_FALSE(frmReleaseLoaded());
    EXPECT_FALSE(gReleaseFormOpen);
}

TEST_F(ReleaseWindow, AnotherUnitAddressedSinceOpeningIsRefused) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"new remote ID", [] { gRemoteId = 8; }},
        {"new kind",
         [] {
             gRemoteIsRelease = false;
             gRemoteIsBurnRelease = true;
         }},
        {"plain modem", [] { gRemoteIsRelease = false; }},
        {"local only", [] { gLocalOnly = true; }},
    };
    skipConfirmation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addressUnit(UnitType::Release);
        useRemote(8, UnitType::Release);
        ShowReleaseDialog();
        frmRelease().txtCode->setText(QString::fromLatin1(kCode));
        c.change();
        const size_t boxes = dialogs.boxes().size();
        frmRelease().cmdSend->click();
        EXPECT_EQ(releaseCommands(), 0);
        ASSERT_EQ(dialogs.boxes().size(), boxes + 1);
        EXPECT_EQ(dialogs.boxes().back().title, "Wrong Unit");
        EXPECT_TRUE(entryEnabled());
        gLocalOnly = false;
        frmRelease().cmdCancel->click();
    }
}

// ---- another operation keeps the modem: Send and the checks are off, and a line says why

constexpr const char* kDownloadReason = "The modem is busy with the datalogger download.";

struct KeptCase {
    const char* name;
    // Opens the window and runs `during` while another operation keeps the modem.
    std::function<void(testing_support::VirtualClock&, const std::function<void()>& during)> keep;
    const char* reason;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

void HoldForDownload(bool openFirst, const std::function<void()>& during) {
    const int download = 0;
    if (openFirst) ShowReleaseDialog();
    TakeModemHold(&download, "the datalogger download");
    if (!openFirst) ShowReleaseDialog();
    during();
    GiveBackModemHold(&download);
}

class KeptByAnother : public ReleaseWindow, public ::testing::WithParamInterface<KeptCase> {};

// A user's press on a button that is off does nothing; a handler called all the same sends nothing either.
TEST_P(KeptByAnother, SendAndTheChecksAreOffWithTheReasonAndNothingGoesOut) {
    const KeptCase& c = GetParam();
    skipConfirmation();
    addressUnit(UnitType::Release);
    bool kept = false;
    c.keep(clock, [&] {
        kept = true;
        FrmRelease& w = frmRelease();
        w.txtCode->setText(QString::fromLatin1(kCode));
        EXPECT_FALSE(w.cmdSend->isEnabled());
        EXPECT_FALSE(w.cmdRange->isEnabled());
        EXPECT_FALSE(w.cmdStatus->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        EXPECT_TRUE(w.txtCode->isEnabled());
        EXPECT_EQ(w.lblModemBusy->caption(), c.reason);
        const size_t lines = modem.commandsSent().size();
        const int escapes = escapesSent();
        const size_t boxes = dialogs.boxes().size();
        w.cmdSend->click();
        w.cmdSend_Click();
        w.cmdRange_Click();
        w.cmdStatus_Click();
        EXPECT_EQ(modem.commandsSent().size(), lines);
        EXPECT_EQ(escapesSent(), escapes);
        EXPECT_EQ(dialogs.boxes().size(), boxes);
    });
    ASSERT_TRUE(kept);
    EXPECT_EQ(releaseCommands(), 0);
    // Free again: as the window's own rules have them, the checks only during its own burn-wire wait.
    FrmRelease& w = frmRelease();
    EXPECT_TRUE(entryEnabled());
    EXPECT_FALSE(w.cmdRange->isEnabled());
    EXPECT_FALSE(w.cmdStatus->isEnabled());
    EXPECT_EQ(w.lblModemBusy->caption(), "");
}

// Cancel would cut into what keeps the modem: the window stays, nothing goes out, and it closes once the
// modem is free.
TEST_P(KeptByAnother, CancelClosesTheWindowOnceTheModemIsFree) {
    addressUnit(UnitType::Release);
    bool kept = false;
    GetParam().keep(clock, [&] {
        kept = true;
        const size_t lines = modem.commandsSent().size();
        const int escapes = escapesSent();
        frmRelease().cmdCancel->click();
        EXPECT_TRUE(frmReleaseLoaded());
        EXPECT_TRUE(frmRelease().isVisible());
        EXPECT_EQ(modem.commandsSent().size(), lines);
        EXPECT_EQ(escapesSent(), escapes);
    });
    ASSERT_TRUE(kept);
    EXPECT_FALSE(frmReleaseLoaded());
    EXPECT_FALSE(HeldActionsPending());
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(menusOn());
}

INSTANTIATE_TEST_SUITE_P(
    Modem, KeptByAnother,
    ::testing::Values(KeptCase{"DownloadHold",
                               [](testing_support::VirtualClock&, const std::function<void()>& during) {
                                   HoldForDownload(true, during);
                               },
                               kDownloadReason},
                      KeptCase{"OpenedDuringADownloadHold",
                               [](testing_support::VirtualClock&, const std::function<void()>& during) {
                                   HoldForDownload(false, during);
                               },
                               kDownloadReason},
                      KeptCase{"RangeFromTheMainWindow",
                               [](testing_support::VirtualClock& clock, const std::function<void()>& during) {
                                   ShowReleaseDialog();
                                   clock.after(1.5, during);  // inside the range wait
                                   frmMain().mnuAccCommRange->trigger();
                               },
                               "The modem is busy with another operation."}),
    testing_support::CaseName());

// ---- an acoustic release: the exchange as a table

struct ReleaseCase {
    const char* name;
    std::function<void(modemsim::RemoteUnit&)> unit;
    const char* password;
    const char* confirmation;
    std::vector<std::string> titles;  // the boxes shown, by title
    bool windowOpen;
    bool onLine;
    bool ranger;
};

class AcousticRelease : public ReleaseWindow, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(AcousticRelease, LabelsBoxesModeAndWindow) {
    const ReleaseCase& c = GetParam();
    skipConfirmation();
    c.unit(addressUnit(UnitType::Release));
    send(kCode);
    EXPECT_EQ(sent("AT$R7,4711"), 1);
    EXPECT_EQ(boxTitles(), c.titles);
    EXPECT_EQ(window->lblPassword->caption(), std::string("Release Code Status:") + c.password);
    EXPECT_EQ(window->lblConfirmation->caption(), c.confirmation);
    EXPECT_EQ(frmReleaseLoaded(), c.windowOpen);
    EXPECT_EQ(gOnLine, c.onLine);
    EXPECT_EQ(modem.onLine(), c.onLine);
    EXPECT_EQ(rangerShown, c.ranger);
    EXPECT_EQ(menusOn(), c.onLine);
    if (c.windowOpen) {
        EXPECT_TRUE(entryEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AcousticRelease,
                         ::testing::Values(ReleaseCase{"Confirmed",
                                                       [](modemsim::RemoteUnit&) {},
                                                       "  Confirmed",
                                                       "Release Confirmation:  Confirmed",
                                                       {"Release Confirmation"},
                                                       false,
                                                       true,
                                                       true},
                                           ReleaseCase{"NotConfirmed",
                                                       [](modemsim::RemoteUnit& u) {
                                                           u.confirmation = ReleaseConfirmation::NotConfirmed;
                                                       },
                                                       "  Confirmed",
                                                       "Release Confirmation:  Not Confirmed",
                                                       {"Warning"},
                                                       true,
                                                       true,
                                                       false},
                                           ReleaseCase{"ReleaseSilent",
                                                       [](modemsim::RemoteUnit& u) {
                                                           u.confirmation = ReleaseConfirmation::NoResponse;
                                                       },
                                                       "  Verified",
                                                       "Release Confirmation:  No Response",
                                                       {},
                                                       true,
                                                       false,
                                                       false},
                                           ReleaseCase{"NoReportWithin60s",
                                                       [](modemsim::RemoteUnit& u) { u.confirmAfter = 75; },
                                                       "  Verified",
                                                       kWaiting,
                                                       {},
                                                       true,
                                                       false,
                                                       false},
                                           ReleaseCase{"ReportJustInTime",
                                                       [](modemsim::RemoteUnit& u) { u.confirmAfter = 55; },
                                                       "  Confirmed",
                                                       "Release Confirmation:  Confirmed",
                                                       {"Release Confirmation"},
                                                       false,
                                                       true,
                                                       true},
                                           ReleaseCase{"InvalidCode",
                                                       [](modemsim::RemoteUnit& u) { u.releaseCode = 1; },
                                                       "  Invalid Code",
                                                       "Release Confirmation:  Aborted",
                                                       {"Error"},
                                                       true,
                                                       true,
                                                       false},
                                           ReleaseCase{"UnitSilent",
                                                       [](modemsim::RemoteUnit& u) { u.silent = true; },
                                                       "  No Response",
                                                       kWaiting,
                                                       {},
                                                       true,
                                                       false,
                                                       false},
                                           ReleaseCase{"GarbledAnswer",
                                                       [](modemsim::RemoteUnit& u) { u.regs[44] = 0; },
                                                       "  Verifying Release Code...",
                                                       kWaiting,
                                                       {"Error"},
                                                       true,
                                                       true,
                                                       false}),
                         testing_support::CaseName());

TEST_F(ReleaseWindow, NoAnswerLeavesCommandModeUntilCancelGoesOnLine) {
    skipConfirmation();
    addressUnit(UnitType::Release).silent = true;
    send(kCode);
    ASSERT_FALSE(gOnLine);
    EXPECT_FALSE(menusOn());
    const long atoBefore = sent("ATO");
    frmRelease().cmdCancel->click();
    EXPECT_EQ(sent("ATO"), atoBefore + 1);
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(menusOn());
}

TEST_F(ReleaseWindow, GetRangeBesideTheOpenWindowThenCancelGoesOnLine) {
    addressUnit(UnitType::Release);
    ShowReleaseDialog();
    frmMain().mnuAccCommRange_Click();
    ASSERT_FALSE(gOnLine);  // the range box leaves command mode while the window is open
    frmRelease().cmdCancel->click();
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(menusOn());
}

// Cancel pressed while a range taken from the main window waits for its reply: the window closes once that
// exchange has ended, and only the exchange returns the modem on line.
TEST_F(ReleaseWindow, CancelDuringAnotherExchangesWaitClosesAfterIt) {
    addressUnit(UnitType::Release);
    ShowReleaseDialog();
    const long atoBefore = sent("ATO");
    clock.after(1.5, [] { frmRelease().cmdCancel->click(); });  // inside the range wait
    frmMain().mnuAccCommRange->trigger();
    EXPECT_FALSE(frmReleaseLoaded());
    EXPECT_EQ(sent("ATO"), atoBefore + 1);
    EXPECT_TRUE(commandLinesOnLine().empty());
    EXPECT_EQ(lostLocalWindows(), 0);
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(menusOn());
}

// The Send is one exchange: a close of the main window held during its waits runs when it ends, also when
// it ends in command mode (a silent unit, or no report within the minute).
class HeldCloseInSend : public ReleaseWindow {
  protected:
    void closeDuringSend(modemsim::RemoteUnit& unit) {
        skipConfirmation();
        gConfigTarget = 0;  // no exit warning
        unit.releaseCode = 4711;
        ShowReleaseDialog();
        frmRelease().txtCode->setText(kCode);
        clock.after(2.0, [] { frmMain().close(); });
        EXPECT_THROW(frmRelease().cmdSend_Click(), platform::ProgramEnded);
        EXPECT_FALSE(frmMainLoaded());
        EXPECT_FALSE(frmReleaseLoaded());
        EXPECT_EQ(modem.transcript().events().back().kind, modemsim::TranscriptEvent::Kind::PortClose);
    }
};

TEST_F(HeldCloseInSend, ASilentUnit) {
    modemsim::RemoteUnit& unit = addressUnit(UnitType::Release);
    unit.silent = true;
    closeDuringSend(unit);
}

TEST_F(HeldCloseInSend, NoReportWithinTheMinute) {
    modemsim::RemoteUnit& unit = addressUnit(UnitType::Release);
    unit.confirmAfter = 100;
    closeDuringSend(unit);
}

// A second Send after an unanswered one: the modem is still in command mode, where a second escape would be
// taken as the start of the next command line.
TEST_F(ReleaseWindow, ASecondSendAfterNoAnswerSendsNoSecondEscape) {
    skipConfirmation();
    addressUnit(UnitType::Release).silent = true;
    const int before = escapesSent();
    send(kCode);
    frmRelease().cmdSend->click();
    EXPECT_EQ(escapesSent(), before + 1);
    EXPECT_EQ(sent("AT$R7,4711"), 2);
}

TEST_F(ReleaseWindow, CommandViewEchoesTheRepliesButNotAConfirmedReport) {
    skipConfirmation();
    gViewCommands = true;
    addressUnit(UnitType::Release).confirmation = ReleaseConfirmation::NotConfirmed;
    send(kCode);
    const std::string terminal = frmMain().txtTerminal->text();
    EXPECT_NE(terminal.find("R:Valid Release Code, Sending Release Command."), std::string::npos);
    EXPECT_NE(terminal.find("R:Cmd Received - UNCONFIRMED\r\n>"), std::string::npos);

    frmMain().txtTerminal->setText("");
    modem.remote(kId).confirmation = ReleaseConfirmation::Confirmed;
    frmRelease().cmdSend->click();
    EXPECT_EQ(frmMain().txtTerminal->text().find("CONFIRMED"), std::string::npos);
}

// ---- a burn-wire unit: the wait and the watch

class BurnWire : public ReleaseWindow {
  protected:
    modemsim::RemoteUnit& unit() { return modem.remote(kId); }
    // Sends the command; `during` runs in the modal wait, which must end with the window closed.
    void sendAndWait(std::function<void(FrmRelease&)> during) {
        skipConfirmation();
        dialogs.expectModal("frmRelease", [during](Form& f) { during(static_cast<FrmRelease&>(f)); });
        send(kCode);
    }
};

TEST_F(BurnWire, MessageDuringTheWaitConfirmsAndCancelOpensTheRanger) {
    addressUnit(UnitType::BurnWire).burnAfter = 30;
    sendAndWait([this](FrmRelease& w) {
        EXPECT_EQ(w.lblPassword->caption(), "Release Code Status:  Verified");
        EXPECT_EQ(w.lblConfirmation->caption(), kWaiting);
        EXPECT_FALSE(w.cmdSend->isEnabled());
        EXPECT_FALSE(w.txtCode->isEnabled());
        EXPECT_TRUE(w.cmdCancel->isEnabled());
        EXPECT_TRUE(w.cmdRange->isEnabled());
        EXPECT_TRUE(w.cmdStatus->isEnabled());
        EXPECT_EQ(w.lblModemBusy->caption(), "");  // the wait is the window's own Send's
        EXPECT_FALSE(modem.onLine());
        clock.advance(40);
        EXPECT_TRUE(w.VexloModemReleased);
        EXPECT_EQ(w.lblConfirmation->caption(), "Release Confirmation: Release Confirmed");
        EXPECT_FALSE(w.cmdRange->isEnabled());
        EXPECT_FALSE(w.cmdStatus->isEnabled());
        w.cmdCancel->click();
    });
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(
        dialogs.boxes()[0].text,
        "The Vexlo Modem has been released. Click Cancel to close the release window and the Auto-Range "
        "window will automatically open.");
    EXPECT_TRUE(rangerShown);
    EXPECT_FALSE(gReleasePending);
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(sent("AT$N7,4711"), 1);
}

// The user moves the window aside to watch the terminal: the window shown again for the wait stands there.
TEST_F(BurnWire, TheWindowMovedAsideStaysThereForTheWait) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    skipConfirmation();
    ShowReleaseDialog();
    FrmRelease& w = frmRelease();
    QApplication::processEvents();
    const QPoint aside = testing_support::FreeAreaOfScreen().topLeft() + QPoint(40, 30);
    testing_support::MoveAsTheUser(w, aside);
    const QPoint centre = w.frameGeometry().center();
    QPoint atTheWait;
    dialogs.expectModal("frmRelease", [&](Form& f) {
        QApplication::processEvents();
        atTheWait = f.frameGeometry().center();
        clock.advance(10);
        static_cast<FrmRelease&>(f).cmdCancel->click();
    });
    w.txtCode->setText(QString::fromLatin1(kCode));
    w.cmdSend->click();
    EXPECT_LE((atTheWait - centre).manhattanLength(), 2);
}

TEST_F(BurnWire, MessageSplitAcrossTicksIsStillSeen) {
    addressUnit(UnitType::BurnWire).burnAfter = 30;
    unit().burnSplitAt = 12;
    sendAndWait([this](FrmRelease& w) {
        clock.advance(40);
        EXPECT_TRUE(w.VexloModemReleased);
        w.cmdCancel->click();
    });
    EXPECT_TRUE(rangerShown);
}

TEST_F(BurnWire, CancelWithoutTheMessageHandsTheWatchToTheMainWindow) {
    addressUnit(UnitType::BurnWire).burnAfter = 100;
    unit().burnSplitAt = 12;
    sendAndWait([this](FrmRelease& w) {
        clock.advance(10);
        w.cmdCancel->click();
    });
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].title, "KestrovinPC");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_TRUE(gReleasePending);
    EXPECT_TRUE(gOnLine);
    EXPECT_FALSE(rangerShown);
    clock.advance(100);  // the message, split, reaches the main window's receive tick
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[1].text, kMainNotice);
    EXPECT_FALSE(gReleasePending);
}

TEST_F(BurnWire, MessageWhileGoingBackOnLineIsNotMissed) {
    addressUnit(UnitType::BurnWire).burnAfter = 20;
    sendAndWait([this](FrmRelease& w) {
        // Cancel just before the wire burns through: the message comes inside the wait for "ATO"'s reply,
        // which takes part of it.
        clock.advance(19);
        w.cmdCancel->click();
    });
    clock.advance(1);
    ASSERT_FALSE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.boxes().back().text, kMainNotice);
    EXPECT_FALSE(gReleasePending);
}

TEST_F(BurnWire, MessageInACheckRangeReplyConfirms) {
    addressUnit(UnitType::BurnWire).burnAfter = 10;
    unit().rangeMetres = 1234;
    sendAndWait([this](FrmRelease& w) {
        clock.advance(8);
        w.cmdRange->click();  // the message arrives inside the range wait, and the unit's reply says so
        EXPECT_TRUE(w.VexloModemReleased);
        EXPECT_FALSE(w.cmdRange->isEnabled());
        w.cmdCancel->click();
    });
    EXPECT_TRUE(rangerShown);
    EXPECT_FALSE(gReleasePending);
}

// Cancel pressed while Check Range waits for a reply that reports the release: the window closes once the
// check has ended, and a release seen is a release confirmed.
TEST_F(BurnWire, CancelDuringACheckRangeThatSeesTheReleaseKeepsItConfirmed) {
    addressUnit(UnitType::BurnWire).burnAfter = 10;
    unit().rangeMetres = 1234;
    sendAndWait([this](FrmRelease& w) {
        clock.advance(8);
        clock.after(1.0, [&w] { w.cmdCancel->click(); });  // inside the range wait
        w.cmdRange->click();
    });
    EXPECT_FALSE(frmReleaseLoaded());
    EXPECT_TRUE(rangerShown);
    EXPECT_FALSE(gReleasePending);
    for (const auto& box : dialogs.boxes())
        EXPECT_EQ(box.text.find("has not been confirmed"), std::string::npos) << box.text;
}

TEST_F(BurnWire, CheckRangeInPiecesIsNotTakenByTheTick) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    unit().rangeMetres = 1234;
    sendAndWait([this](FrmRelease& w) {
        modem.options.chunkBytes = 3;
        modem.options.chunkGap = 0.25;  // longer than a tick
        clock.advance(1);
        w.cmdRange->click();
        EXPECT_TRUE(w.Timer1->enabled());
        EXPECT_TRUE(w.cmdRange->isEnabled());
        EXPECT_FALSE(modem.onLine());
        w.cmdCancel->click();
    });
    EXPECT_EQ(frmMain().lblRange->caption(), "1234.0 m");
    EXPECT_EQ(dialogs.boxes().front().text, "Range to Remote Modem 7 = 1234.0 m");
    EXPECT_EQ(std::count(dialogs.modals().begin(), dialogs.modals().end(), "frmNoLocal"), 0);
}

// The checks during the wait find the modem in command mode, or back on line after an earlier check's error
// ended on line: either way their command reaches the modem as a command, with one escape at most.
TEST_F(BurnWire, ChecksReachTheModemInCommandModeWhateverModeTheLinkIsIn) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    unit().rangeMetres = 1234;
    int escapesInCommandMode = -1;
    int escapesOnLine = -1;
    sendAndWait([&](FrmRelease& w) {
        clock.advance(1);
        const int before = escapesSent();
        w.cmdStatus->click();
        w.cmdRange->click();
        escapesInCommandMode = escapesSent() - before;
        GoOnline();  // as the error box of a check leaves it
        ASSERT_TRUE(modem.onLine());
        const int onLine = escapesSent();
        w.cmdRange->click();
        escapesOnLine = escapesSent() - onLine;
        w.cmdCancel->click();
    });
    EXPECT_EQ(escapesInCommandMode, 0);
    EXPECT_EQ(escapesOnLine, 1);
    EXPECT_TRUE(commandLinesOnLine().empty());
    EXPECT_EQ(sent("ATR7"), 2);
    EXPECT_EQ(lostLocalWindows(), 0);
}

// Cancel during the window's own check: the window closes as soon as that check has ended, while the
// Send's exchange still waits for the wire.
TEST_F(BurnWire, CancelDuringACheckClosesTheWindowOnceTheCheckHasEnded) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    bool loadedAfterCheck = true;
    sendAndWait([&](FrmRelease& w) {
        clock.advance(1);
        clock.after(1.0, [&w] { w.cmdCancel->click(); });  // inside the range wait
        w.cmdRange->click();
        loadedAfterCheck = frmReleaseLoaded();
    });
    EXPECT_FALSE(loadedAfterCheck);
    EXPECT_TRUE(gOnLine);
}

// A check pressed inside another check's wait does nothing: the two commands would cross.
TEST_F(BurnWire, ACheckInsideAnotherChecksWaitDoesNothing) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    sendAndWait([&](FrmRelease& w) {
        clock.advance(1);
        clock.after(1.0, [&w] { w.cmdRange_Click(); });  // inside the status wait
        w.cmdStatus->click();
        w.cmdCancel->click();
    });
    EXPECT_EQ(sent("ATR7"), 0);
    EXPECT_TRUE(commandLinesOnLine().empty());
}

TEST_F(BurnWire, InvalidCodeAndGarbledAnswer) {
    skipConfirmation();
    addressUnit(UnitType::BurnWire).releaseCode = 1;
    send(kCode);
    EXPECT_EQ(frmRelease().lblPassword->caption(), "Release Code Status:  Invalid Code");
    EXPECT_EQ(frmRelease().lblConfirmation->caption(), "");
    EXPECT_EQ(boxTitles(), std::vector<std::string>{"Error"});
    EXPECT_TRUE(gOnLine);
    frmRelease().cmdCancel->click();

    // A garbled answer: no box, straight into the wait.
    unit().regs[44] = 0;
    dialogs.expectModal("frmRelease", [](Form& f) { static_cast<FrmRelease&>(f).cmdCancel->click(); });
    send(kCode);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Error", "KestrovinPC"}));
    EXPECT_TRUE(gReleasePending);
}

TEST_F(BurnWire, TheExitClosesTheWindowsAndNothingFollowsOnTheClosedPort) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    sendAndWait([](FrmRelease&) {
        gConfigTarget = 0;  // no exit warning
        frmMain().Unload(platform::vbAppWindows);
    });
    EXPECT_FALSE(frmReleaseLoaded());
    EXPECT_FALSE(gReleaseFormOpen);
    EXPECT_EQ(sent("ATO"), 1);  // only the fixture's own
}

}  // namespace

namespace {

// Check Status from the window during the burn-wire wait: the unit's status reply reaches the status check,
// not the window's tick, and its box says what the unit reported.
TEST_F(BurnWire, CheckStatusDuringTheWaitReadsTheWholeReply) {
    addressUnit(UnitType::BurnWire).burnAfter = -1;
    sendAndWait([this](FrmRelease& w) {
        modem.options.chunkBytes = 3;
        modem.options.chunkGap = 0.25;  // longer than a tick
        clock.advance(1);
        w.cmdStatus->click();
        EXPECT_TRUE(w.Timer1->enabled());
        EXPECT_TRUE(w.cmdStatus->isEnabled());
        w.cmdCancel->click();
    });
    const auto& boxes = dialogs.boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Release Status");
    EXPECT_EQ(std::count(dialogs.modals().begin(), dialogs.modals().end(), "frmNoLocal"), 0);
}

}  // namespace
