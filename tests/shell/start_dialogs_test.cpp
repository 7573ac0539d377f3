// The five start-up and warning windows on their own: captions, what they show, where each button and
// the Close box lead, and the local-only mode that ignoring a silent remote leaves behind.
// The simulated modem first: its header must not meet Qt's keyword macros.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "platform/program_end.h"
#include "platform_fixture.h"
#include "scripted_serial.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"
#include "shell/startup.h"
#include "sim_fixture.h"

namespace {

using platform::Form;

// The exact text expected in every box that taking IGNORE in frmRemote shows. The blank after
// "functions" is part of it and is compared byte for byte.
const std::string kLocalOnlyBox =
    "Warning ! - No Remote ID selected\r\n"
    "Only Predeployment and Local Configuration are available\r\n"
    "You must select a Remote ID for all other functions ";

// Every port the code under test opens comes from `serials` while a test runs. The destructor
// fails the test if a modal expectation was never used. It then removes the factory so the member,
// about to be destroyed, is not left installed.
class StartDialogs : public testing_support::PlatformFixture {
  protected:
    StartDialogs() { platform::setSerialFactory(&serials); }
    ~StartDialogs() override {
        dialogs.verifyAllUsed();
        platform::setSerialFactory(nullptr);
    }

    testing_support::ScriptedSerialFactory serials;
};

// Returns a button's label and any other widget's window title, both as bytes. This lets the
// caption table below mix windows and buttons in one list.
std::string text(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return platform::toBytes(b->text());
    return platform::toBytes(w->windowTitle());
}

TEST_F(StartDialogs, CaptionsAreExactTrailingBlanksIncluded) {
    // Trailing blanks, as in "Remote Modem " and "Exit ", belong to the expected captions.
    const std::vector<std::pair<QWidget*, std::string>> captions = {
        {&frmRetry(), "Check Modem Connection"},
        {frmRetry().cmdRetry, "Retry"},
        {frmRetry().cmdComm, "Commport"},
        {frmRetry().cmdDemo, "Demo"},
        {frmRetry().cmdExit, "Exit"},
        {&frmIDSelect(), "Modem / Release Selection"},
        {frmIDSelect().cmdOK, "OK"},
        {frmIDSelect().cmdRelease, "Send Release Commands"},
        {&frmRemote(), "Remote Modem "},
        {frmRemote().cmdSet, "RETRY"},
        {frmRemote().cmdSearch, "SEARCH"},
        {frmRemote().cmdOK, "IGNORE"},
        {&frmNoLocal(), "Lost Local Communication"},
        {frmNoLocal().cmdExit, "Exit "},
        {&frmNoRemote(), "No Response Remote Modem"},
        {frmNoRemote().cmdOK, "OK"},
    };
    for (const auto& [widget, caption] : captions) EXPECT_EQ(text(widget), caption);
    EXPECT_EQ(frmRetry().Label1[0]->caption(), "(1)  Make sure that modem is powered up");
    EXPECT_EQ(frmIDSelect().Label2->caption(),
              "To send FSK command tones to a Release mechanism without establishing modem communication, "
              "click \"Send Release Commands\"");
    EXPECT_TRUE(frmRetry().cmdRetry->isDefault());
    EXPECT_TRUE(frmIDSelect().cmdOK->isDefault());
}

// The pointer is set to the hourglass again before each load. Each window must therefore restore
// the normal pointer by itself rather than pass because an earlier load did.
TEST_F(StartDialogs, EveryWindowBringsBackTheNormalPointerWhenItLoads) {
    const std::vector<std::function<void()>> loads = {[] { frmRetry(); }, [] { frmIDSelect(); },
                                                      [] { frmRemote(); }, [] { frmNoLocal(); },
                                                      [] { frmNoRemote(); }};
    for (const auto& load : loads) {
        platform::setMousePointer(platform::Pointer::Hourglass);
        load();
        EXPECT_EQ(platform::mousePointer(), platform::Pointer::Default);
    }
}

// --- frmRemote's display

TEST_F(StartDialogs, RemoteWindowOpensOnTheStoredIdAndPowerInBlack) {
    // A stored ID of 0 is shown padded to "000". Stored power level 2 opens with UpDown2 at 1 and
    // "-18 dB". Both captions are black because nothing has been chosen in the window yet.
    gRemoteId = 0;
    gPowerLevel[1] = 2;
    FrmRemote& f = frmRemote();
    EXPECT_EQ(f.lblRemote->caption(), "000");
    EXPECT_EQ(f.lblPower->caption(), "-18 dB");
    EXPECT_EQ(f.lblRemote->foreColor(), platform::kBlack);
    EXPECT_EQ(f.lblPower->foreColor(), platform::kBlack);
    EXPECT_EQ(f.UpDown2->value(), 1);
}

// The expected captions step 3 dB per up-down value: 0 is "-21 dB", 1 is "-18 dB", 4 is "-9 dB",
// and 7 is "FULL". A stored level of 8 also opens as "FULL". Each value chosen here turns the
// caption blue.
TEST_F(StartDialogs, RemoteWindowShowsAChosenValueInBlue) {
    gRemoteId = 12;
    gPowerLevel[1] = 8;
    FrmRemote& f = frmRemote();
    EXPECT_EQ(f.lblPower->caption(), "FULL");
    const std::vector<std::pair<int, std::string>> powers = {{4, "-9 dB"}, {0, "-21 dB"}, {7, "FULL"}};
    for (const auto& [value, shown] : powers) {
        f.UpDown2->setValue(value);
        EXPECT_EQ(f.lblPower->caption(), shown);
        EXPECT_EQ(f.lblPower->foreColor(), platform::kBlue);
    }
    // The chosen ID is padded to three digits: 7 shows as "007".
    f.UpDown1->setValue(7);
    EXPECT_EQ(f.lblRemote->caption(), "007");
    EXPECT_EQ(f.lblRemote->foreColor(), platform::kBlue);
}

// --- local-only mode

// Each control set to the opposite of what local-only mode must leave, so that both directions show.
struct Expected {
    QAction* FrmMain::*menu;
    bool enabled;
};
// Each entry is a pointer-to-member naming one FrmMain menu action, paired with the enabled state
// that local-only mode must leave on it.
const std::vector<Expected> kLocalOnlyMenus = {
    {&FrmMain::mnuFile, false},          {&FrmMain::mnuPredeploy, true},
    {&FrmMain::mnuAccousticComm, false}, {&FrmMain::MnuConfig, true},
    {&FrmMain::mnuConfigRemote, false},  {&FrmMain::mnuConfigRange, false},
    {&FrmMain::mnuConfigSpeed, false},   {&FrmMain::mnuDatalogger, false},
    {&FrmMain::mnuDiag, true},           {&FrmMain::mnuDiagRemoteBatt, false},
    {&FrmMain::mnuTransfer, false},      {&FrmMain::mnuHelp, true}};

class LocalOnlyMode : public StartDialogs {
  protected:
    // Every control starts in the opposite of its expected end state. Flags and the status panel
    // are set likewise. So expectLocalOnly passes only if the IGNORE path actually changed each
    // one.
    LocalOnlyMode() {
        FrmMain& m = frmMain();
        // `m.*e.menu` reads the QAction pointer that the member pointer names in this FrmMain.
        for (const Expected& e : kLocalOnlyMenus) (m.*e.menu)->setEnabled(!e.enabled);
        m.UpDown1->setEnabled(false);
        m.cmdRemoteSet->setEnabled(false);
        m.txtInput->setEnabled(true);
        m.StatusBar1->setPanel(2, "WAITING FOR RESPONSE");
        gRemoteFound = true;
    }

    void expectLocalOnly() {
        FrmMain& m = frmMain();
        for (const Expected& e : kLocalOnlyMenus)
            EXPECT_EQ((m.*e.menu)->isEnabled(), e.enabled) << platform::toBytes((m.*e.menu)->text());
        EXPECT_TRUE(m.UpDown1->isEnabled());
        EXPECT_TRUE(m.cmdRemoteSet->isEnabled());
        EXPECT_FALSE(m.txtInput->isEnabled());
        EXPECT_EQ(m.StatusBar1->panel(2), "LOCAL COMMAND");
        EXPECT_TRUE(gOnLine);
        EXPECT_TRUE(gLocalOnly);
        EXPECT_FALSE(gRemoteFound);
    }

    void expectWarningShown(size_t times) {
        // ASSERT, not EXPECT: with the wrong count, the per-box checks below would compare against
        // the wrong boxes.
        ASSERT_EQ(dialogs.boxes().size(), times);
        for (const auto& box : dialogs.boxes()) {
            EXPECT_EQ(box.text, kLocalOnlyBox);
            EXPECT_EQ(box.style, 49);
            EXPECT_EQ(box.title, "Kestrovin PC");
        }
    }
};

TEST_F(LocalOnlyMode, IgnoreThenOkLeavesOnlyTheLocalFunctions) {
    // No answer is queued for the box, so the dialog's default answer applies, and the window
    // unloads.
    dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK->click(); });
    frmRemote().ShowModal();
    expectWarningShown(1);
    expectLocalOnly();
    EXPECT_FALSE(frmRemoteLoaded());
}

TEST_F(LocalOnlyMode, CloseBoxBehavesAsIgnore) {
    dialogs.expectModal("frmRemote", [](Form& f) { f.close(); });
    frmRemote().ShowModal();
    expectWarningShown(1);
    expectLocalOnly();
    EXPECT_FALSE(frmRemoteLoaded());
}

TEST_F(LocalOnlyMode, CancelKeepsTheWindowOpenWithTheMainWindowLocalOnlyBehindIt) {
    dialogs.expectModal("frmRemote", [this](Form& f) {
        // Queues Cancel as the answer to the next box only. The IGNORE click then leaves frmRemote
        // open while the main window has already switched to local-only.
        dialogs.answerBox(platform::vbCancel);
        frmRemote().cmdOK->click();
        EXPECT_TRUE(f.isLoaded());
        EXPECT_TRUE(f.isVisible());
        expectLocalOnly();
        dialogs.answerBox(platform::vbCancel);
        // The Close box takes the same path as IGNORE. With Cancel queued again, the window stays
        // visible.
        f.close();
        EXPECT_TRUE(f.isVisible());
        // Nothing is queued for this third box, so this IGNORE closes the window. That makes three
        // boxes in total.
        frmRemote().cmdOK->click();
    });
    frmRemote().ShowModal();
    expectWarningShown(3);
    expectLocalOnly();
    EXPECT_FALSE(frmRemoteLoaded());
}

// --- frmIDSelect

TEST_F(StartDialogs, IdEntryTakesTheNumberTyped) {
    struct Case {
        std::string preset;
        int16_t id;
    };
    // A preset text reaches the box past its input check: anything but digits still gives 0.
    for (const Case& c : std::vector<Case>{{"7", 7}, {"", 0}, {"99", 99}, {"ab", 0}, {"-5", 0}}) {
        // gRemoteId starts at 55 so the check below shows that OK writes only gNewRemoteId.
        gRemoteId = 55;
        frmIDSelect().txtID->setText(platform::fromBytes(c.preset));
        // Resetting the pointer each round means the hourglass seen afterwards was set by this
        // round's OK.
        platform::setMousePointer(platform::Pointer::Default);
        dialogs.expectModal("frmIDSelect", [](Form&) { frmIDSelect().cmdOK->click(); });
        frmIDSelect().ShowModal();
        // The entry waits for the remote contact, which writes it into the local modem when it is new.
        EXPECT_EQ(gNewRemoteId, c.id) << c.preset;
        EXPECT_EQ(gRemoteId, 55);
        EXPECT_EQ(platform::mousePointer(), platform::Pointer::Hourglass);
        EXPECT_FALSE(frmIDSelectLoaded());
    }
}

TEST_F(StartDialogs, IdBoxRefusesAnythingButTwoDigits) {
    QLineEdit* box = frmIDSelect().txtID;
    // Either would end up in "ATS14=", stored by "AT&W", and in every remote command line.
    for (const char* typed : {"-5", "1,", "ab", "+1", " 1"}) {
        box->clear();
        // insert() goes through the box's input check, unlike the setText preset in the test
        // above.
        box->insert(typed);
        EXPECT_EQ(box->text(), "") << typed;
    }
    box->clear();
    box->insert("42");
    EXPECT_EQ(box->text(), "42");
    // A third digit is refused, so the box never holds more than two digits.
    box->insert("1");
    EXPECT_EQ(box->text(), "42");
}

TEST_F(StartDialogs, IdWindowCannotBeClosedFromItsTitleBar) {
    FrmIDSelect& f = frmIDSelect();
    EXPECT_FALSE(f.closeBoxEnabled());
    f.show();
    // The title-bar close is ignored: the window stays loaded and no box is shown.
    f.close();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(StartDialogs, ReleaseOnlyClosesTheWindowAndTheMainWindow) {
    FrmMain& m = frmMain();
    dialogs.expectModal("frmIDSelect", [](Form&) { frmIDSelect().cmdRelease->click(); });
    frmIDSelect().ShowModal();
    // Send Release Commands sets RlsOnly and unloads both this window and the main window.
    EXPECT_TRUE(m.RlsOnly);
    EXPECT_FALSE(frmIDSelectLoaded());
    EXPECT_FALSE(frmMainLoaded());
}

// --- frmNoLocal, frmNoRemote

// Ending the program throws in the tests, and an exception must not cross Qt's own frames: the paths that
// end the program call the handler the button or the Close box runs.

TEST_F(StartDialogs, NoLocalExitEndsAtOnceWithoutABox) {
    dialogs.expectModal("frmNoLocal", [](Form&) { frmNoLocal().cmdExit_Click(); });
    EXPECT_THROW(frmNoLocal().ShowModal(), platform::ProgramEnded);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(StartDialogs, NoLocalClosedAnyOtherWayTellsTheUserThenEnds) {
    const std::vector<std::function<void(Form&)>> closes = {
        [](Form& f) { f.Unload(platform::vbFormControlMenu); },  // the Close box
        [](Form& f) { f.Unload(platform::vbFormCode); },         // unloaded by code (the end of the run)
    };
    for (const auto& close : closes) {
        dialogs.expectModal("frmNoLocal", close);
        EXPECT_THROW(frmNoLocal().ShowModal(), platform::ProgramEnded);
        // The registry is reset so the second ShowModal loads a fresh frmNoLocal instead of the
        // one the first close ended.
        platform::FormRegistry::instance().resetAll();  // the next run starts afresh
    }
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    for (const auto& box : dialogs.boxes()) {
        // Both ways of closing tell the user the same thing before the program ends.
        EXPECT_EQ(box.text, "Program Will Exit Now!!");
        EXPECT_EQ(box.style, platform::vbExclamation);
        EXPECT_EQ(box.title, platform::kProgramTitle);
    }
}

TEST_F(StartDialogs, NoRemoteOkReturnsToTheCaller) {
    dialogs.expectModal("frmNoRemote", [](Form&) { frmNoRemote().cmdOK->click(); });
    // Unlike frmNoLocal, OK here returns normally to the caller, with no ProgramEnded thrown.
    frmNoRemote().ShowModal();
    EXPECT_FALSE(frmNoRemoteLoaded());
}

// --- frmRetry without a modem

TEST_F(StartDialogs, RetryDemoAndTheCloseBoxJustCloseTheWindow) {
    const std::vector<std::function<void(Form&)>> closes = {
        [](Form&) { frmRetry().cmdDemo->click(); },
        [](Form& f) { f.close(); },
    };
    for (const auto& close : closes) {
        dialogs.expectModal("frmRetry", close);
        frmRetry().ShowModal();
        EXPECT_FALSE(frmRetryLoaded());
    }
    // The dialog fake records one name per ShowModal, so both rounds are counted.
    EXPECT_EQ(dialogs.modals(), (std::vector<std::string>{"frmRetry", "frmRetry"}));
    EXPECT_TRUE(dialogs.boxes().empty());
    // The factory never handed out a port, so neither way of closing reached the serial code.
    EXPECT_EQ(serials.last(), nullptr);  // no main window, no port touched
}

TEST_F(StartDialogs, RetryExitEndsAtOnce) {
    dialogs.expectModal("frmRetry", [](Form&) { frmRetry().cmdExit_Click(); });
    EXPECT_THROW(frmRetry().ShowModal(), platform::ProgramEnded);
    EXPECT_TRUE(dialogs.boxes().empty());
}

// --- frmRetry with a modem that wakes up

class RetryStartup : public testing_support::SimFixture {
  protected:
    // The globals and port are set up as the start-up expects. Then the modem is made silent so
    // the first probe goes unanswered and frmRetry appears. Every frmIDSelect is answered with OK.
    RetryStartup() {
        InitGlobals();
        OpenCommPort();
        modem.options.silent = true;
        dialogs.onEveryModal("frmIDSelect", [](Form&) { frmIDSelect().cmdOK->click(); });
    }
    ~RetryStartup() override { dialogs.verifyAllUsed(); }

    void expectStartedWithRemote() {
        EXPECT_TRUE(gRemoteFound);
        EXPECT_TRUE(gOnLine);
        EXPECT_NE(frmMain().txtTerminal->text().find("Welcome to KestrovinPC!"), std::string::npos);
    }
    // When the program sent its escape probes, in order.
    std::vector<double> probes() const {
        // Collects the clock time of each "+++" the host sent raw, in transcript order.
        std::vector<double> times;
        for (const auto& e : modem.transcript().events())
            if (e.kind == modemsim::TranscriptEvent::Kind::HostRaw && e.text == "+++")
                times.push_back(e.time);
        return times;
    }
};

TEST_F(RetryStartup, RetriesUntilTheModemAnswersWithoutNesting) {
    int depth = 0;
    int deepest = 0;
    double pressed = 0;
    // `depth` counts handlers currently running. Windows each opened inside the previous one would
    // reach 3 for three frmRetry windows.
    dialogs.onEveryModal("frmRetry", [&](Form&) {
        deepest = std::max(deepest, ++depth);
        // The modem wakes during the third frmRetry. That window's Retry succeeds, so frmIDSelect
        // is the fourth modal.
        if (dialogs.modals().size() == 3) modem.options.silent = false;
        // Records the moment of the last Retry press, the one after which the modem answers.
        pressed = clock.monotonic();
        frmRetry().cmdRetry->click();
        --depth;
    });
    InitializeModems();
    EXPECT_EQ(dialogs.modals(),
              (std::vector<std::string>{"frmRetry", "frmRetry", "frmRetry", "frmIDSelect"}));
    // Each new window opens from the attempt of the first one's Retry, never from inside the previous one.
    EXPECT_EQ(deepest, 2);
    // Whatever a waking modem sends in the first 3 s is read and dropped before the next probe.
    const std::vector<double> sent = probes();
    ASSERT_FALSE(sent.empty());
    // lower_bound finds the first probe at or after that press. The gap must be at least 3 s, the
    // time allowed for reading and dropping stray input.
    EXPECT_GE(*std::lower_bound(sent.begin(), sent.end(), pressed) - pressed, 3.0);
    expectStartedWithRemote();
}

TEST_F(RetryStartup, CommportShowsThePortWindowThenStartsAgain) {
    dialogs.expectModal("frmRetry", [](Form&) { frmRetry().cmdComm->click(); });
    // The port window wakes the modem and unloads by code. The start-up then runs again from the
    // beginning and reaches frmIDSelect.
    dialogs.expectModal("frmComm", [this](Form& f) {
        modem.options.silent = false;
        f.Unload(platform::vbFormCode);
    });
    InitializeModems();
    EXPECT_EQ(dialogs.modals(), (std::vector<std::string>{"frmRetry", "frmComm", "frmIDSelect"}));
    expectStartedWithRemote();
}

}  // namespace
