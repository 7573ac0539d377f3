// The main window's menus against the simulated modem: which items the link modes leave enabled and
// checked, and the handlers that do their work themselves (serial break, FSK band check, the reset of the
// suppressed warnings, chat mode, command view) or hand it to an operation.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "shell/frm_aboutx.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"
#include "shell/remote_contact.h"

namespace {

using platform::Form;
using shell_testing::Lines;
using Names = std::set<std::string>;

// --- enabled and checked states through the link modes

struct MenuState {
    Names disabled;
    Names checked;
};

// Walks every QAction under the main window, skipping separators and actions with no object name,
// and files each remaining name under disabled and checked; the tests compare whole sets, so any
// item that changes state unexpectedly fails the case, not only the items a case names.
MenuState menuState() {
    MenuState state;
    for (QAction* a : frmMain().findChildren<QAction*>()) {
        if (a->isSeparator() || a->objectName().isEmpty()) continue;
        const std::string name = a->objectName().toStdString();
        if (!a->isEnabled()) state.disabled.insert(name);
        if (a->isChecked()) state.checked.insert(name);
    }
    return state;
}

// Set union on a copy of the left side, so the constants below can be combined without changing
// them; a name in both sets appears once.
Names operator+(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}
// Removes the right side's names from a copy; names absent from the left are ignored, so kTopMenus
// - Names{"mnuPredeploy"} leaves the other seven top menus.
Names operator-(Names a, const Names& b) {
    for (const std::string& name : b) a.erase(name);
    return a;
}

// The whole menu bar; the cases that expect it all disabled (during start-up, in command mode,
// with no modem found) add these to their other names.
const Names kTopMenus = {"mnuFile",       "mnuPredeploy", "mnuAccousticComm", "MnuConfig",
                         "mnuDatalogger", "mnuTransfer",  "mnuDiag",          "mnuHelp"};
// The serial break item: disabled at the start values, during start-up, in command mode and with
// only the local modem.
const Names kBreak = {"mnuAccCommQTVSend"};
// Every expected disabled set below contains these two.
const Names kNeverEnabled = {"mnuDataloggerSuspend", "mnuDataloggerResume"};
// Disabled in each on-line case except the release and burn-wire unit types.
const Names kNoReleaseCommands = {"mnuAccCommChkReleaseStatus", "mnuAccCommSndReleaseCmd"};
// Disabled while the remote datalogger is off; kLoggerOn is the opposite, as the DataloggerOn case
// shows with register 15 at 2.
const Names kLoggerOff = {"mnuDataloggerDisable"};
const Names kLoggerOn = {"mnuDataloggerEnable"};
// The checked marks each case expects unless it sets its own: chat mode on and command view off.
const Names kStartMarks = {"mnuFileChat", "mnuDiagViewDisable"};
// The disabled set on line with a remote unit that is neither release nor burn-wire and a
// datalogger that is off.
const Names kOnLineWithPlainModem = kNeverEnabled + kNoReleaseCommands + kLoggerOff;
const Names kLocalOnly = kNeverEnabled + kBreak +
                         Names{"mnuFile",         "mnuAccousticComm", "mnuDatalogger",  "mnuTransfer",
                               "mnuConfigRemote", "mnuConfigRange",   "mnuConfigSpeed", "mnuDiagRemoteBatt"};

// The using declarations make the base fixtures' members public, so the lambdas in MenuCase, which
// get only a Menus&, can reach the modem, the dialogs and start().
class Menus : public shell_testing::StartedProgram {
  public:
    using PlatformFixture::dialogs;
    using SimFixture::modem;
    using SimFixture::useRemote;
    using StartedProgram::answerIdWindow;
    using StartedProgram::start;

    // Starts with the remote unit silent and answers frmRemote with IGNORE, then OK in the box.
    void startLocalOnly() {
        modem.remote(7).silent = true;
        answerIdWindow();
        // The answer must be queued before StartProgram, since frmRemote opens inside the
        // start-up.
        dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK->click(); });
        StartProgram();
    }
};

// One named sequence; `disabled` is the exact set expected afterwards, and `checked` defaults to
// the start marks so only the chat and view cases list theirs.
struct MenuCase {
    const char* name;
    std::function<void(Menus&)> drive;  // leaves the state to look at, or fills `seen` on the way
    Names disabled;
    Names checked = kStartMarks;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuStates : public Menus, public ::testing::WithParamInterface<MenuCase> {
  public:
    static std::optional<MenuState> seen;  // a state captured inside a modal window
};
// Out-of-class definition of the static; the test resets it first so a state caught in one case
// cannot carry into the next.
std::optional<MenuState> MenuStates::seen;

TEST_P(MenuStates, FollowTheLinkModes) {
    const MenuCase& c = GetParam();
    seen.reset();
    c.drive(*this);
    // A state caught inside a modal window wins; otherwise the menus are read after the sequence
    // has returned.
    const MenuState state = seen.value_or(menuState());
    EXPECT_EQ(state.disabled, c.disabled);
    EXPECT_EQ(state.checked, c.checked);
}

const MenuCase kMenuCases[] = {
    {"StartValues", [](Menus&) { InitGlobals(); }, kNeverEnabled + kBreak},
    {"DuringStartUp",
     [](Menus& t) {
         // The menus are read while the ID window is open, because they change again once the
         // start-up goes on after its OK.
         t.dialogs.expectModal("frmIDSelect", [](Form&) {
             MenuStates::seen = menuState();
             frmIDSelect().cmdOK_Click();
         });
         StartProgram();
     },
     kTopMenus + kBreak + kNeverEnabled},
    {"NoModemDemo",
     [](Menus& t) {
         // With no answer from any modem the start-up offers frmRetry, and Demo carries on without
         // one.
         t.modem.options.silent = true;
         t.dialogs.expectModal("frmRetry", [](Form&) { frmRetry().cmdDemo_Click(); });
         StartProgram();
     },
     // Only Predeployment > Battery Capacity is left.
     kTopMenus - Names{"mnuPredeploy"} + kBreak + kNeverEnabled + Names{"mnuPredeployModem"}},
    {"OnLine", [](Menus& t) { t.start(); }, kOnLineWithPlainModem},
    {"CommandMode",
     [](Menus& t) {
         t.start();
         // Command mode adds the whole menu bar and the break item to the on-line set.
         EnterCommandMode();
     },
     kTopMenus + kBreak + kOnLineWithPlainModem},
    {"BackOnLine",
     [](Menus& t) {
         t.start();
         EnterCommandMode();
         GoOnline();
     },
     kOnLineWithPlainModem},
    {"ReleaseUnit",
     [](Menus& t) {
         t.useRemote(7, modemsim::UnitType::Release);
         t.start();
     },
     kNeverEnabled + kLoggerOff},
    {"BurnWireUnit",
     [](Menus& t) {
         t.useRemote(7, modemsim::UnitType::BurnWire);
         t.start();
     },
     kNeverEnabled + kLoggerOff},
    {"UnknownUnitType",
     [](Menus& t) {
         // Register 44 of the remote holds a value none of the other cases use; the menus come out
         // as for the plain modem.
         t.modem.remote(7).regs[44] = 5;
         t.start();
     },
     kOnLineWithPlainModem},
    {"DataloggerOn",
     [](Menus& t) {
         t.modem.remote(7).regs[15] = 2;
         t.start();
     },
     kNeverEnabled + kNoReleaseCommands + kLoggerOn},
    {"DataloggerOffAtTheNextStatus",
     [](Menus& t) {
         // The datalogger is on at start-up and switched off in the remote afterwards; only the
         // next status read brings the menus to the off state.
         t.modem.remote(7).regs[15] = 2;
         t.start();
         t.modem.remote(7).regs[15] = 1;
         frmMain().mnuAccCommStatus_Click();
     },
     kOnLineWithPlainModem},
    {"LocalOnly", [](Menus& t) { t.startLocalOnly(); }, kLocalOnly},
    {"LocalOnlyThenRemoteContact",
     [](Menus& t) {
         t.startLocalOnly();
         t.modem.remote(7).silent = false;
         // A later successful contact with the remote gives back the full on-line menus.
         DetectRemoteModem();
     },
     kOnLineWithPlainModem},
    {"CommandViewFromTheSettingsFile",
     [](Menus& t) {
         // The settings file is written before start() so the start-up reads VIEW=TRUE and checks
         // the view-enable item.
         QFile file(ConfigFilePath());
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("VIEW=TRUE\r\n");
         file.close();
         t.start();
     },
     kOnLineWithPlainModem, Names{"mnuFileChat", "mnuDiagViewEnable"}},
    {"ChatAndViewSwitchedByTheirItems",
     [](Menus& t) {
         t.start();
         frmMain().mnuFileNoChat->trigger();
         frmMain().mnuDiagViewEnable->trigger();
     },
     kOnLineWithPlainModem, Names{"mnuFileNoChat", "mnuDiagViewEnable"}},
};

// CaseName names each instance after its case name.
INSTANTIATE_TEST_SUITE_P(Sequences, MenuStates, ::testing::ValuesIn(kMenuCases), shell_testing::CaseName());

// --- FSK band check

// The bands that open the tool are tried in tests/release/frm_fsk_cmd_test.cpp, against the modem.
TEST_F(Menus, FskToolRefusedOutsideTheLowAndReleaseBands) {
    // Panel texts that differ by case, a leading space, truncation or emptiness, each tried with
    // both values of RlsOnly.
    const std::string kAlert = "FSK Commands are only available in LOW or RLS frequency bands!";
    for (const char* panel3 :
         {"MID FREQ BAND", "HIGH FREQ BAND", "", "Low FREQ BAND", "RL", " LOW FREQ BAND", "rls 7-10K BAND"}) {
        for (bool releaseOnly : {false, true}) {
            const size_t before = dialogs.boxes().size();
            frmMain().RlsOnly = releaseOnly;
            frmMain().StatusBar1->setPanel(3, panel3);
            frmMain().mnuDiagFSKCmd_Click();
            // Boxes accumulate across iterations, so each pair must add exactly one.
            ASSERT_EQ(dialogs.boxes().size() - before, 1u) << panel3;
            const auto& box = dialogs.boxes().back();
            EXPECT_EQ(box.text, kAlert);
            EXPECT_EQ(box.style, platform::vbExclamation);
            EXPECT_EQ(box.title, "Alert");
        }
    }
    // The refusal opens no window and sends nothing to the modem.
    EXPECT_TRUE(dialogs.modals().empty());
    EXPECT_TRUE(modem.transcript().hostLines().empty());
}

// --- View All Disabled Messages

class ViewAllDisabledMessages : public Menus, public ::testing::WithParamInterface<int> {};

TEST_P(ViewAllDisabledMessages, BringsTheWarningsBackOnlyOnOk) {
    // Only an OK answer to the confirmation resets the suppressed warnings.
    const bool reset = GetParam() == platform::vbOK;
    // Both warnings were suppressed in an earlier run.
    settings.save("KestrovinPC", "NoShows", "frmExit", "1");
    settings.save("KestrovinPC", "NoShows", "frmReleaseConfirm", "1");
    start();
    ASSERT_NE(gNoShowExit, 0);
    gNoShowReleaseConfirm = kVbTrue;

    // Queued before the click so the confirmation box gets this answer.
    dialogs.answerBox(GetParam());
    frmMain().mnuShowDisWindows_Click();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    const auto& box = dialogs.boxes().back();
    EXPECT_EQ(
        box.text,
        "All messages hidden by selecting the \"Don't show this message again\" box will now be shown.");
    EXPECT_EQ(box.style, platform::vbOKCancel);
    EXPECT_EQ(box.title, "Show Disabled Message Windows");
    // OK writes "0" for both; Cancel leaves the stored "1".
    const char* stored = reset ? "0" : "1";
    EXPECT_EQ(settings.get("KestrovinPC", "NoShows", "frmExit", "?"), stored);
    EXPECT_EQ(settings.get("KestrovinPC", "NoShows", "frmReleaseConfirm", "?"), stored);
    EXPECT_EQ(gNoShowExit == 0, reset);
    EXPECT_EQ(gNoShowReleaseConfirm == 0, reset);

    // The next close shows the exit warning only when it was brought back.
    if (reset) dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK_Click(); });
    // Unload with vbFormControlMenu acts like the Close box; the FrmExit answer above is queued
    // only when the warning should come back.
    frmMain().Unload(platform::vbFormControlMenu);
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_EQ(std::count(dialogs.modals().begin(), dialogs.modals().end(), "FrmExit"), reset ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, ViewAllDisabledMessages,
                         ::testing::Values(platform::vbOK, platform::vbCancel));

// --- chat mode, command view, Clear Display

TEST_F(Menus, ChatModeAndCommandViewFollowTheirItems) {
    start();
    FrmMain& m = frmMain();
    // Half-typed input that no item switch may clear.
    m.txtInput->setPlainText("half a line");
    struct Step {
        QAction* item;
        bool chat;
        bool view;
    };
    // An item chosen while it already carries the mark keeps it.
    const Step steps[] = {{m.mnuFileNoChat, false, false},    {m.mnuFileNoChat, false, false},
                          {m.mnuFileChat, true, false},       {m.mnuFileChat, true, false},
                          {m.mnuDiagViewEnable, true, true},  {m.mnuDiagViewEnable, true, true},
                          {m.mnuDiagViewDisable, true, false}};
    // Each step triggers one item and checks both flags and both marks of each pair, so the two
    // items of a pair stay mutually exclusive.
    for (const Step& s : steps) {
        s.item->trigger();
        const std::string name = s.item->objectName().toStdString();
        EXPECT_EQ(gChatMode, s.chat) << name;
        EXPECT_EQ(m.mnuFileChat->isChecked(), s.chat) << name;
        EXPECT_EQ(m.mnuFileNoChat->isChecked(), !s.chat) << name;
        EXPECT_EQ(gViewCommands, s.view) << name;
        EXPECT_EQ(m.mnuDiagViewEnable->isChecked(), s.view) << name;
        EXPECT_EQ(m.mnuDiagViewDisable->isChecked(), !s.view) << name;
    }
    // Switching modes keeps the typed input and the link on line.
    EXPECT_EQ(m.txtInput->toPlainText(), "half a line");
    EXPECT_EQ(m.StatusBar1->panel(2), "ON LINE");
}

TEST_F(Menus, CommandViewEchoesTheExchangeIntoTheTerminal) {
    start();
    FrmMain& m = frmMain();
    // View on, then off; the off pass expects neither command anywhere in the terminal text.
    for (bool view : {true, false}) {
        (view ? m.mnuDiagViewEnable : m.mnuDiagViewDisable)->trigger();
        m.mnuDiagLocalBatt_Click();
        const std::string& terminal = m.txtTerminal->text();
        EXPECT_EQ(terminal.find("ATV\r\n") != std::string::npos, view) << terminal;
        EXPECT_EQ(terminal.find("ATO\r\n") != std::string::npos, view) << terminal;
    }
}

TEST_F(Menus, ClearDisplayEmptiesTheTerminalAndKeepsTheLink) {
    start();
    const size_t before = mark();
    frmMain().mnuFileClear_Click();
    EXPECT_EQ(frmMain().txtTerminal->text(), "");
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(sentSince(before).empty());
}

// --- serial break

TEST_F(Menus, BreakLastsThreeTenthsOfASecondAndKeepsTheLinkOnLine) {
    start();
    const size_t before = mark();
    // t0 is taken before the click; the break's first edge must fall at it.
    const double t0 = clock.monotonic();
    bool breakSeenDuring = false;
    // Fires 0.15 s in, halfway through the 0.3 s break, to show timers run during it.
    clock.at(t0 + 0.15, [&] { breakSeenDuring = frmMain().MSComm1->breakOn(); });
    frmMain().mnuAccCommQTVSend_Click();

    const auto breaks = modem.transcript().breaks();
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_TRUE(breaks[0].second);
    EXPECT_FALSE(breaks[1].second);
    EXPECT_NEAR(breaks[0].first, t0, 1e-9);
    // Up to 6 ms either side of 0.3 s.
    EXPECT_NEAR(breaks[1].first - breaks[0].first, 0.3, 0.006);
    EXPECT_TRUE(breakSeenDuring);  // window events and timers ran meanwhile
    EXPECT_TRUE(sentSince(before).empty());
    EXPECT_TRUE(modem.onLine());
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(frmMain().Timer1->enabled());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(Menus, BreakStartedJustBeforeMidnightStillEndsAfterThreeTenths) {
    InitGlobals();
    OpenCommPort();
    // Half a day minus 0.1 s, per the existing comment, leaves the break to cross midnight.
    clock.sleep(12 * 3600.0 - 0.1);  // the clock of the day now reads 23:59:59.9
    const double t0 = clock.monotonic();
    frmMain().mnuAccCommQTVSend_Click();
    // The time of day has wrapped past zero, yet the break still measures 0.3 s on the monotonic
    // clock.
    EXPECT_LT(clock.timeOfDay(), 1.0);
    const auto breaks = modem.transcript().breaks();
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_NEAR(breaks[0].first, t0, 1e-9);
    EXPECT_NEAR(breaks[1].first - t0, 0.3, 0.006);
}

// --- items that hand over to an operation

struct HandoverCase {
    const char* name;
    void (FrmMain::*handler)();
    Lines sent;
    std::vector<std::string> boxes;
};

void PrintTo(const HandoverCase& c, std::ostream* os) {
    *os << c.name;
}

class Handovers : public Menus, public ::testing::WithParamInterface<HandoverCase> {};

// Each case starts on line, runs one handler directly and checks the exact commands, the box texts
// and the return to on line.
TEST_P(Handovers, RunTheirOperationFromOnLineBackToOnLine) {
    const HandoverCase& c = GetParam();
    start();
    const size_t before = mark();
    (frmMain().*c.handler)();
    EXPECT_EQ(sentSince(before), c.sent);
    EXPECT_EQ(dialogs.boxTexts(), c.boxes);
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(modem.onLine());
    EXPECT_TRUE(frmMain().mnuFile->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Items, Handovers,
    ::testing::Values(HandoverCase{"GetRange",
                                   &FrmMain::mnuAccCommRange_Click,
                                   {"ATR7", "ATO"},
                                   {"Range to Remote Modem 7 = 500.0 m"}},
                      HandoverCase{"GetRemoteStatus",
                                   &FrmMain::mnuAccCommStatus_Click,
                                   {"ATEC7,EQ", "AT$BN7", "ATO"},
                                   {"Remote Modem Status has been Updated"}},
                      HandoverCase{"LocalBattery", &FrmMain::mnuDiagLocalBatt_Click, {"ATV", "ATO"}, {}},
                      HandoverCase{"RemoteBattery", &FrmMain::mnuDiagRemoteBatt_Click, {"AT$V7", "ATO"}, {}},
                      HandoverCase{"Version",
                                   &FrmMain::mnuDiagVersion_Click,
                                   {"ATI", "ATO"},
                                   {"MODEM SOFTWARE VERSION 5.2\r\n Coprocessor ver 1.5\r\n"}},
                      HandoverCase{"CheckRemoteBuffer",
                                   &FrmMain::mnuDataloggerCheck_Click,
                                   {"AT$BN7", "ATO"},
                                   {"There are 0 Bytes Stored in the Remote Buffer."}}),
    shell_testing::CaseName());

// The remote goes silent after start-up, so the buffer check opens frmNoRemote.
TEST_F(Menus, CheckRemoteBufferWithASilentRemoteGoesOnLineOnceThroughItsWindow) {
    start();
    modem.remote(7).silent = true;
    dialogs.expectModal("frmNoRemote", [](Form&) { frmNoRemote().cmdOK_Click(); });
    const size_t before = mark();
    frmMain().mnuDataloggerCheck_Click();
    // One ATO only: going through the window does not go on line a second time.
    EXPECT_EQ(sentSince(before), (Lines{"AT$BN7", "ATO"}));
    EXPECT_FALSE(gNoRemoteResponse);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
}

// --- About

TEST_F(Menus, AboutShowsTheProgramsOwnNameAndVersionUntilOk) {
    // The checks run while the About window is open; clicking OK closes it, after which it must no
    // longer be loaded.
    dialogs.expectModal("frmAboutx", [](Form& f) {
        auto& about = static_cast<FrmAboutx&>(f);
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(about.lblTitle->caption(), "KestrovinPC");
        // The version macro is joined to the literal at compile time.
        EXPECT_EQ(about.lblVersion->caption(), "Version " KESTROVIN_VERSION);
        EXPECT_FALSE(about.lblRights->caption().empty());
        EXPECT_FALSE(about.picIcon->pixmap().isNull());
        EXPECT_FALSE(about.picLogo->pixmap().isNull());
        EXPECT_EQ(about.cmdOK->text(), "OK");
        about.cmdOK->click();
    });
    frmMain().mnuHelpAbout_Click();
    EXPECT_FALSE(frmAboutxLoaded());
}

}  // namespace
