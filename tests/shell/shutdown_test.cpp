// Closing the main window against the simulated modem: when the exit warning shows and what its buttons
// do, the registers given back to the local modem, the settings file, the windows and the port closed,
// and the runs that end through "Lost Local Communication" instead.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "started_program.h"
// clang-format on

#include "shell/shutdown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "planner/frm_batt_calc.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "release/frm_range.h"
#include "shell/frm_aboutx.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"

namespace {

using modemsim::TranscriptEvent;
using platform::Form;
using shell_testing::Lines;

class Shutdown : public shell_testing::StartedProgram {
  protected:
    size_t warningsShown() const {
        return static_cast<size_t>(std::count(dialogs.modals().begin(), dialogs.modals().end(), "FrmExit"));
    }
    bool portOpenNow() const {
        bool open = false;
        for (const auto& e : modem.transcript().events()) {
            if (e.kind == TranscriptEvent::Kind::PortOpen) open = true;
            if (e.kind == TranscriptEvent::Kind::PortClose) open = false;
        }
        return open;
    }
    // From now on the local modem leaves command lines that begin with `prefix` unanswered.
    void silenceAt(const std::string& prefix) {
        modem.onCommand([prefix](const std::string& command) -> std::optional<std::string> {
            if (command.rfind(prefix, 0) == 0) return "";
            return std::nullopt;
        });
    }
};

// --- whether the warning shows

enum class CloseBy { TitleBar, ExitItem, System, SystemOther };

struct WarningCase {
    const char* name;
    int16_t noShowExit;
    int16_t configTarget;
    CloseBy close;
    bool shown;
};

void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitWarning : public Shutdown, public ::testing::WithParamInterface<WarningCase> {};

// The port is not open here, so the end of the run sends nothing and needs no modem.
TEST_P(ExitWarning, ShowsUnlessSuppressedOrNothingIsAddressedOrTheSystemCloses) {
    const WarningCase& c = GetParam();
    FrmMain& m = frmMain();
    m.Show();
    gNoShowExit = c.noShowExit;
    gConfigTarget = c.configTarget;
    if (c.shown) dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK_Click(); });
    switch (c.close) {
        case CloseBy::TitleBar:
            m.close();
            break;
        case CloseBy::ExitItem:
            m.mnuFileExit->trigger();
            break;
        case CloseBy::System:
            m.Unload(platform::vbAppWindows);
            break;
        case CloseBy::SystemOther:
            m.Unload(platform::vbAppWindows + 3);
            break;
    }
    EXPECT_EQ(warningsShown(), c.shown ? 1u : 0u);
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_TRUE(configFileWritten());
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, ExitWarning,
    ::testing::Values(WarningCase{"CloseBox", 0, 1, CloseBy::TitleBar, true},
                      WarningCase{"ExitItem", 0, 1, CloseBy::ExitItem, true},
                      WarningCase{"PredeploymentAddressed", 0, 3, CloseBy::TitleBar, true},
                      WarningCase{"SuppressedThisRun", kVbTrue, 1, CloseBy::TitleBar, false},
                      WarningCase{"SuppressedInAnEarlierRun", 1, 1, CloseBy::ExitItem, false},
                      WarningCase{"NoModemAddressed", 0, 0, CloseBy::ExitItem, false},
                      WarningCase{"SystemShutDown", 0, 1, CloseBy::System, false},
                      WarningCase{"TaskManager", 0, 1, CloseBy::SystemOther, false}),
    shell_testing::CaseName());

// --- the warning's buttons

struct ButtonCase {
    const char* name;
    bool cancel;
    bool ticked;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class WarningButtons : public Shutdown, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(WarningButtons, OkExitsCancelStaysForThePredeploymentConfiguration) {
    const ButtonCase& c = GetParam();
    start();
    const size_t before = mark();
    dialogs.expectModal("FrmExit", [c](Form&) {
        FrmExit& w = frmExit();
        w.chkNoShowExit->setChecked(c.ticked);
        (c.cancel ? w.cmdCancel : w.cmdOK)->click();
    });
    frmMain().Unload(platform::vbFormControlMenu);

    EXPECT_FALSE(frmExitLoaded());
    EXPECT_EQ(frmMainLoaded(), c.cancel);
    EXPECT_EQ(gNoShowExit != 0, c.ticked);
    EXPECT_EQ(settings.get("KestrovinPC", "NoShows", "frmExit", "(missing)"), c.ticked ? "1" : "(missing)");
    if (!c.cancel) return;
    EXPECT_EQ(gConfigTarget, 3);
    EXPECT_FALSE(frmMain().ExitCancel);
    EXPECT_TRUE(sentSince(before).empty());
    EXPECT_FALSE(configFileWritten());
    EXPECT_TRUE(portOpenNow());

    // Closing again: with the box ticked the warning no longer comes.
    if (!c.ticked) dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK_Click(); });
    frmMain().Unload(platform::vbFormControlMenu);
    EXPECT_EQ(warningsShown(), c.ticked ? 1u : 2u);
    EXPECT_FALSE(frmMainLoaded());
}

INSTANTIATE_TEST_SUITE_P(Choices, WarningButtons,
                         ::testing::Values(ButtonCase{"Ok", false, false},
                                           ButtonCase{"OkTicked", false, true},
                                           ButtonCase{"Cancel", true, false},
                                           ButtonCase{"CancelTicked", true, true}),
                         shell_testing::CaseName());

// --- the end of a run

struct RestoreCase {
    const char* name;
    bool echoAtStart;  // the start-up finds the modem echoing and changes S3
    Lines sent;
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.name;
}

class Restore : public Shutdown, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, GivesTheModemBackItsRegistersThenWritesTheFileAndClosesThePort) {
    const RestoreCase& c = GetParam();
    modem.setEcho(c.echoAtStart);
    modem.setReg(13, 4);
    start();
    gNoShowExit = kVbTrue;
    const size_t before = mark();
    const size_t eventsBefore = modem.transcript().events().size();
    frmMain().Unload(platform::vbFormControlMenu);

    EXPECT_EQ(sentSince(before), c.sent);
    const auto& events = modem.transcript().events();
    ASSERT_GT(events.size(), eventsBefore);
    EXPECT_EQ(events[eventsBefore].kind, TranscriptEvent::Kind::HostRaw);  // the escape first
    EXPECT_EQ(events.back().kind, TranscriptEvent::Kind::PortClose);
    EXPECT_FALSE(modem.onLine());
    EXPECT_EQ(modem.reg(13), 4);
    EXPECT_EQ(modem.echo(), c.echoAtStart);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_FALSE(frmMainLoaded());
    ASSERT_TRUE(configFileWritten());
    const auto lines = ReadConfigLines();
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->front(), "PORT=1");
}

INSTANTIATE_TEST_SUITE_P(
    S3, Restore,
    ::testing::Values(RestoreCase{"S3Unchanged", false, {"ATS13=004", "ATS11=000", "AT&W"}},
                      RestoreCase{"S3ChangedAtStart", true, {"ATS13=004", "ATS11=000", "ATS3=130", "AT&W"}}),
    shell_testing::CaseName());

struct SilentCase {
    const char* name;
    bool echoAtStart;  // so that S3 is restored too
    const char* silentAt;
    bool fileWritten;
    const char* box;  // what the user is told as the program ends
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class SilentAtRestore : public Shutdown, public ::testing::WithParamInterface<SilentCase> {};

// A modal frmNoLocal is left by its Exit button, which ends the program without a box; the one shown
// modeless at the final store is closed by the end of the run, and tells the user first.
TEST_P(SilentAtRestore, EndsTheProgramThroughLostLocalCommunication) {
    const SilentCase& c = GetParam();
    modem.setEcho(c.echoAtStart);
    start();
    gNoShowExit = kVbTrue;
    silenceAt(c.silentAt);
    const bool modal = std::string(c.box).empty();
    if (modal) dialogs.expectModal("frmNoLocal", [](Form&) { frmNoLocal().cmdExit_Click(); });
    EXPECT_THROW(frmMain().Unload(platform::vbFormControlMenu), platform::ProgramEnded);

    EXPECT_EQ(modem.commandsSent().back().rfind(c.silentAt, 0), 0u);
    EXPECT_EQ(configFileWritten(), c.fileWritten);
    EXPECT_EQ(dialogs.boxTexts(), modal ? Lines{} : Lines{c.box});
}

INSTANTIATE_TEST_SUITE_P(Commands, SilentAtRestore,
                         ::testing::Values(SilentCase{"S13", false, "ATS13=", false, ""},
                                           SilentCase{"S11", false, "ATS11=", false, ""},
                                           SilentCase{"S3", true, "ATS3=", false, ""},
                                           SilentCase{"Store", false, "AT&W", true,
                                                      "Program Will Exit Now!!"}),
                         shell_testing::CaseName());

TEST_F(Shutdown, PortFailureAtStartEndsWithoutSendingAnything) {
    settings.save("KestrovinPC", "Comms", "CommPort", "");
    dialogs.expectModal("frmComm", [](Form& f) { f.Unload(platform::vbFormCode); });
    StartProgram();

    EXPECT_EQ(dialogs.boxTexts(), (Lines{"Unable to Initialize PC Comm Port", "PC Comm Port Failure"}));
    EXPECT_EQ(warningsShown(), 0u);
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_TRUE(modem.transcript().hostLines().empty());
    EXPECT_FALSE(portOpenNow());
    EXPECT_TRUE(configFileWritten());
}

// No register was read in a run without a modem: nothing is given back, so nothing at all is sent (no
// escape, no placeholders, no store), and the run ends in order.
TEST_F(Shutdown, DemoRunSendsNothingBackAndEndsWithTheFile) {
    modem.options.silent = true;
    dialogs.expectModal("frmRetry", [](Form&) { frmRetry().cmdDemo_Click(); });
    StartProgram();
    ASSERT_EQ(frmMain().StatusBar1->panel(1), "DEMO");
    const size_t eventsBefore = modem.transcript().events().size();

    frmMain().Unload(platform::vbFormControlMenu);

    const auto& events = modem.transcript().events();
    ASSERT_EQ(events.size(), eventsBefore + 1);
    EXPECT_EQ(events.back().kind, TranscriptEvent::Kind::PortClose);
    EXPECT_EQ(warningsShown(), 0u);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_TRUE(configFileWritten());
}

TEST_F(Shutdown, LoadedWindowsAreClosedAndUnloadedOnesLeftAlone) {
    frmRange();
    frmNoRemote().Hide();
    frmAboutx();
    frmExit();
    gConfigTarget = 0;
    frmMain().Unload(platform::vbFormControlMenu);

    EXPECT_FALSE(frmRangeLoaded());
    EXPECT_FALSE(frmNoRemoteLoaded());
    EXPECT_FALSE(frmAboutxLoaded());
    EXPECT_FALSE(frmExitLoaded());
    // Touching frmRemote would load it, and its unload would switch to local-only mode with a box.
    EXPECT_FALSE(frmRemoteLoaded());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Shutdown, ThePlannerOpenedFromItsMenuIsClosedAndItsInputsKeptInTheFullForm) {
    start();
    frmMain().mnuPredeployBattery_Click();
    ASSERT_TRUE(frmBattCalcLoaded());
    EXPECT_TRUE(frmBattCalc().isVisible());
    frmBattCalc().txtDays->setText("45");
    gNoShowExit = kVbTrue;
    frmMain().Unload(platform::vbFormControlMenu);

    EXPECT_FALSE(frmBattCalcLoaded());
    const auto lines = ReadConfigLines();
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 23u);
    EXPECT_EQ((*lines)[6], "Days=45");
    EXPECT_EQ(lines->back(), "PLevel= 1");
}

// --- the warning window itself

TEST_F(Shutdown, WarningWindowTextIsExact) {
    FrmExit& w = frmExit();
    EXPECT_EQ(w.windowTitle(), "Warning");
    EXPECT_EQ(w.chkNoShowExit->text(), "Don't show me this message again");
    EXPECT_FALSE(w.chkNoShowExit->isChecked());
    EXPECT_EQ(w.cmdOK->text(), "OK");
    EXPECT_EQ(w.cmdCancel->text(), "Cancel");
    EXPECT_EQ(w.txtMessage->text(),
              "WARNING!! You are Exiting with Idle Time Set to \r\n"
              "Infinite. This Will Not Allow the Modem to Enter Low \r\n"
              "Power Mode. If the Modem is Battery Powered, this \r\n"
              "Setting will result in Reduced Battery Life.                \r\n"
              "\t\t\t\t\t   Press OK to Continue to Exit.                                     \r\n"
              "Press Cancel to Change Configuration.\r\n");
    EXPECT_EQ(w.nextInFocusChain(), w.chkNoShowExit);
    EXPECT_EQ(w.chkNoShowExit->nextInFocusChain(), w.txtMessage);
}

// The tabs and blanks before the OK hint put it on a line of its own: it must be laid out whole there, not
// broken after "Press". The window's picture is kept beside the test for a look.
TEST_F(Shutdown, WarningWindowShowsTheOkHintWholeOnItsOwnLine) {
    FrmExit& w = frmExit();
    w.Show();
    QApplication::processEvents();
    const QImage picture = w.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QDir(QCoreApplication::applicationDirPath()).filePath("exit_warning.png"));

    const QTextDocument& document = *w.txtMessage->document();
    const QTextBlock hintBlock = document.findBlockByNumber(4);
    ASSERT_TRUE(hintBlock.text().contains("Press OK to Continue to Exit."));
    const QTextLayout& layout = *hintBlock.layout();
    const int at = static_cast<int>(hintBlock.text().indexOf("Press"));
    const QTextLine line = layout.lineForTextPosition(at);
    ASSERT_TRUE(line.isValid());
    const QString shown = hintBlock.text().mid(line.textStart(), line.textLength()).trimmed();
    EXPECT_EQ(shown.toStdString(), "Press OK to Continue to Exit.");
    // Every other line of the warning stands whole too.
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(document.findBlockByNumber(i).layout()->lineCount(), 1) << i;
}

TEST_F(Shutdown, WarningWindowHasNoCloseCommandAndEscPressesCancel) {
    FrmExit& w = frmExit();
    w.Show();
    EXPECT_FALSE(w.closeBoxEnabled());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowTitleHint));
    w.close();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(frmMain().ExitCancel);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_TRUE(frmMain().ExitCancel);
    EXPECT_FALSE(frmExitLoaded());
}

TEST_F(Shutdown, DisableCloseButtonRemovesAndRestoresTheCloseCommandKeepingTheTitleBar) {
    Form window("frmTest");
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    window.load();
    window.Show();
    DisableCloseButton(window, true);
    EXPECT_FALSE(window.closeBoxEnabled());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(window.isVisible());
    window.close();
    EXPECT_TRUE(window.isLoaded());

    DisableCloseButton(window, false);
    EXPECT_TRUE(window.closeBoxEnabled());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTitleHint));
    window.close();
    EXPECT_FALSE(window.isLoaded());
}

}  // namespace
