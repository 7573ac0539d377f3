// Every window the program shows modally, run once in Qt's own modal run (the rest of the suite answers
// them with the scripted double, which never runs that loop): opened by the program's own call, it stays
// up and modal through the buttons a user presses while it is there (those that talk to the modem do so on
// the virtual clock), and its run returns only when the user closes it.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "config/config_session.h"
#include "config/frm_comm.h"
#include "config/frm_pc_config.h"
#include "config/frm_range_units.h"
#include "config/frm_speed.h"
#include "config/register_read.h"
#include "link/link_events.h"
#include "link/shared_state.h"
#include "modal_session.h"
#include "operations/frm_ping_test.h"
#include "platform/dialogs.h"
#include "release/frm_fsk_cmd.h"
#include "release/frm_range.h"
#include "release/frm_release.h"
#include "release/frm_release_confirm.h"
#include "shell/frm_aboutx.h"
#include "shell/frm_exit.h"
#include "shell/frm_id_select.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"

namespace {

using Lines = std::vector<std::string>;

class RealModal;

// Something the user does while the window is up.
struct Press {
    const char* name;
    std::function<void(RealModal&)> act;
};

struct ModalRow {
    ModalRow(const char* window, std::function<void(RealModal&)> opener, std::vector<Press> pressed,
             Press closing, Lines heard = {}, bool ends = false)
        : name(window),
          open(std::move(opener)),
          presses(std::move(pressed)),
          close(std::move(closing)),
          heardWhileUp(std::move(heard)),
          endsProgram(ends) {}

    const char* name;  // the window's name
    std::function<void(RealModal&)> open;
    std::vector<Press> presses;  // none of them closes the window
    Press close;
    // What the presses send to the modem, in order.
    Lines heardWhileUp;
    // The close ends the program (the process would exit there).
    bool endsProgram;
};

// The modem heard `lines` in this order, and the link went back on line ("ATO") only at the very end: not
// while the window was up.
void ExpectHeardWhileUp(const Lines& heard, const Lines& lines) {
    auto at = heard.begin();
    for (const std::string& line : lines) {
        at = std::find(at, heard.end(), line);
        ASSERT_NE(at, heard.end()) << line << " (in order) in " << ::testing::PrintToString(heard);
        ++at;
    }
    const auto onLine = std::find(heard.begin(), heard.end(), "ATO");
    EXPECT_TRUE(onLine == heard.end() || onLine + 1 == heard.end()) << ::testing::PrintToString(heard);
}

void PrintTo(const ModalRow& row, std::ostream* os) {
    *os << row.name;
}

class RealModal : public testing_support::SimFixture, public ::testing::WithParamInterface<ModalRow> {
  protected:
    RealModal() : modals(dialogs) {
        linkAfterStartUp();
        modem.setOnLine(true);
        gOnLine = true;
        platform::setDialogs(&modals);
    }

  public:
    // The unit on the other side as a release of `type` that never burns through on its own.
    modemsim::RemoteUnit& releaseUnit(modemsim::UnitType type) {
        modemsim::RemoteUnit& unit = useRemote(7, type);
        unit.releaseCode = 4711;
        unit.burnAfter = -1;
        gRemoteIsRelease = type == modemsim::UnitType::Release;
        gRemoteIsBurnRelease = type == modemsim::UnitType::BurnWire;
        // The local modem waits 10 s for the unit, the program a little longer.
        modem.setReg(7, 20);
        gRemoteTimeout = 12.0f;
        return unit;
    }
    // Send goes without the confirmation window.
    void skipConfirmation() { settings.save("KestrovinPC", "NoShows", "frmReleaseConfirm", "1"); }
    // The release window opened for the unit, its code typed and Send pressed.
    static void sendRelease() {
        ShowReleaseDialog();
        frmRelease().txtCode->setText(QStringLiteral("4711"));
        frmRelease().cmdSend->click();
    }
    // Start, with Halt pressed a second into the first measurement.
    void startThenHalt() {
        clock.after(1.0, [] { frmRange().cmdHalt->click(); });
        frmRange().cmdAutoRange->click();
    }

    testing_support::ScriptedDialogs& boxes() { return dialogs; }

  protected:
    testing_support::RealModalDialogs modals;
};

QWidget& modalWindow() {
    return *QApplication::activeModalWidget();
}

void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&modalWindow(), &event);
}

// The window is visible somewhere.
bool up(const std::string& name) {
    const auto widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [&name](QWidget* w) {
        auto* form = qobject_cast<platform::Form*>(w);
        return form && form->formName() == name && form->isVisible();
    });
}

const Press kCloseBoxRefused{"Close box (removed)", [](RealModal&) { modalWindow().close(); }};
const Press kAltF4Refused{"Alt+F4 (Close box removed)", [](RealModal&) { key(Qt::Key_F4, Qt::AltModifier); }};
const Press kEscIgnored{"Esc (no Cancel button)", [](RealModal&) { key(Qt::Key_Escape); }};
const Press kCloseBox{"Close box", [](RealModal&) { modalWindow().close(); }};

TEST_P(RealModal, StaysUpAndModalThroughItsButtonsUntilTheUserClosesIt) {
    const ModalRow& row = GetParam();
    modals.runForReal(row.name);
    std::vector<testing_support::ModalStep> steps;
    for (const Press& press : row.presses)
        steps.push_back({press.name, [this, &press] { press.act(*this); }});
    steps.push_back({row.close.name, [this, &row] { row.close.act(*this); }});
    testing_support::ModalSession session(row.name, std::move(steps));
    const size_t heardBefore = modem.commandsSent().size();

    row.open(*this);

    EXPECT_EQ(session.lapses(), Lines{});
    EXPECT_EQ(modals.realRuns(), 1);
    EXPECT_EQ(session.programEnded(), row.endsProgram);
    EXPECT_FALSE(up(row.name));
    const Lines all = modem.commandsSent();
    ExpectHeardWhileUp(Lines(all.begin() + static_cast<long>(heardBefore), all.end()), row.heardWhileUp);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, RealModal,
    ::testing::Values(
        // The ranger stays in command mode while it is up: both runs range, "ATO" only once it closed.
        ModalRow{"frmRange",
                 [](RealModal&) { RunAutoRanger(); },
                 {{"Start, Halt", [](RealModal& m) { m.startThenHalt(); }},
                  {"Start again, Halt", [](RealModal& m) { m.startThenHalt(); }}},
                 {"Close", [](RealModal&) { frmRange().cmdCancel->click(); }},
                 {"ATR7", "ATR7"}},
        ModalRow{"frmReleaseConfirm",
                 [](RealModal& m) {
                     m.releaseUnit(modemsim::UnitType::Release);
                     RealModal::sendRelease();
                 },
                 {kCloseBoxRefused, kAltF4Refused, kEscIgnored},
                 {"NO", [](RealModal&) { frmReleaseConfirm().Command2->click(); }}},
        // The burn-wire wait: the checks range and ask the unit's status with the window up.
        ModalRow{"frmRelease",
                 [](RealModal& m) {
                     m.releaseUnit(modemsim::UnitType::BurnWire);
                     m.skipConfirmation();
                     RealModal::sendRelease();
                 },
                 {{"Check Range", [](RealModal&) { frmRelease().cmdRange->click(); }},
                  {"Check Status", [](RealModal&) { frmRelease().cmdStatus->click(); }},
                  kCloseBoxRefused},
                 {"Cancel", [](RealModal&) { frmRelease().cmdCancel->click(); }},
                 {"ATR7", "AT$T7"}},
        ModalRow{"frmFSKCmd",
                 [](RealModal& m) {
                     modemsim::RemoteUnit& unit = m.releaseUnit(modemsim::UnitType::Release);
                     unit.listenHz = 7000;
                     unit.replyKHz = 7.2;
                     frmMain().StatusBar1->setPanel(3, "LOW FREQ BAND");
                     frmMain().mnuDiagFSKCmd_Click();
                 },
                 {{"Send", [](RealModal&) { frmFSKCmd().SendButton->click(); }},
                  {"Transpond", [](RealModal&) { frmFSKCmd().XpndrButton->click(); }}},
                 {"Done", [](RealModal&) { frmFSKCmd().DoneButton->click(); }},
                 {"AT%Q7000,A", "ATN7000"}},
        ModalRow{"frmPingTest",
                 [](RealModal&) { RunPingTest(); },
                 {{"Set", [](RealModal&) { frmPingTest().cmdSet->click(); }},
                  {"Start Ping", [](RealModal&) { frmPingTest().cmdStart->click(); }},
                  {"Stop Ping", [](RealModal&) { frmPingTest().cmdStop->click(); }}},
                 kCloseBox},
        // Edit-only, as the remote unit's register dialog opens it from its Serial Port button.
        ModalRow{"frmPCConfig",
                 [](RealModal&) {
                     gConfigTarget = config::kRemoteTarget;
                     gConfigOpen = true;
                     ShowSerialConfiguration();
                 },
                 {{"RS-422, the warning cancelled",
                   [](RealModal& m) {
                       m.boxes().answerBox(platform::vbCancel);
                       frmPCConfig().optSerial->option(1)->click();
                   }},
                  {"Another speed", [](RealModal&) { frmPCConfig().optBaud->option(2)->click(); }}},
                 {"CLOSE", [](RealModal&) { frmPCConfig().cmdSet->click(); }}},
        ModalRow{"frmRangeUnits",
                 [](RealModal&) { frmMain().mnuConfigRange_Click(); },
                 {{"Another unit", [](RealModal&) { frmRangeUnits().optUnit->option(2)->click(); }},
                  {"SET with a speed of 0",
                   [](RealModal&) {
                       frmRangeUnits().txtSpeed->setText(QStringLiteral("0"));
                       frmRangeUnits().cmdSet->click();
                   }}},
                 {"SET",
                  [](RealModal&) {
                      frmRangeUnits().txtSpeed->setText(QStringLiteral("1480"));
                      frmRangeUnits().cmdSet->click();
                  }}},
        ModalRow{"frmSpeed",
                 [](RealModal&) { frmMain().mnuConfigSpeed_Click(); },
                 {{"Kilometers/HR", [](RealModal&) { frmSpeed().optUnit->option(1)->click(); }}},
                 {"SET", [](RealModal&) { frmSpeed().cmdSet->click(); }}},
        ModalRow{"frmComm",
                 [](RealModal&) { linkEvents().CommPortUnavailable(); },
                 {{"Comm 2", [](RealModal&) { frmComm().optComm->option(1)->click(); }},
                  {"Comm 1 again", [](RealModal&) { frmComm().optComm->option(0)->click(); }}},
                 {"SET", [](RealModal&) { frmComm().cmdSet->click(); }}},
        ModalRow{"frmAboutx",
                 [](RealModal&) { frmMain().mnuHelpAbout_Click(); },
                 {},
                 {"Esc, as a dialog's", [](RealModal&) { key(Qt::Key_Escape); }}},
        ModalRow{"frmNoLocal",
                 [](RealModal&) { linkEvents().LocalModemLost(); },
                 {kEscIgnored},
                 // The handler itself: the test's end of the program is an exception, which must not unwind
                 // through the button's signal.
                 {"Exit", [](RealModal&) { frmNoLocal().cmdExit_Click(); }},
                 {},
                 true},
        ModalRow{"frmNoRemote",
                 [](RealModal&) { linkEvents().RemoteSilent(true); },
                 {kEscIgnored},
                 {"OK", [](RealModal&) { frmNoRemote().cmdOK->click(); }}},
        ModalRow{"frmRemote",
                 [](RealModal&) { linkEvents().RemoteSilent(false); },
                 {{"Remote ID up", [](RealModal&) { frmRemote().UpDown1->stepUp(); }},
                  {"IGNORE, the warning cancelled",
                   [](RealModal& m) {
                       m.boxes().answerBox(platform::vbCancel);
                       frmRemote().cmdOK->click();
                   }}},
                 {"IGNORE", [](RealModal&) { frmRemote().cmdOK->click(); }}},
        // The exit warning, the start-up's retry and its ID window are shown as the end of the run and the
        // start-up show them; those openers would run the whole of either.
        ModalRow{"FrmExit",
                 [](RealModal&) { frmExit().ShowModal(); },
                 {kCloseBoxRefused,
                  kAltF4Refused,
                  {"Don't show me this message again", [](RealModal&) { frmExit().chkNoShowExit->click(); }},
                  {"... after all not", [](RealModal&) { frmExit().chkNoShowExit->click(); }}},
                 {"OK", [](RealModal&) { frmExit().cmdOK->click(); }}},
        ModalRow{"frmRetry",
                 [](RealModal&) { frmRetry().ShowModal(); },
                 {kEscIgnored},
                 {"Demo", [](RealModal&) { frmRetry().cmdDemo->click(); }}},
        ModalRow{"frmIDSelect",
                 [](RealModal&) { frmIDSelect().ShowModal(); },
                 {{"An ID typed", [](RealModal&) { frmIDSelect().txtID->setText(QStringLiteral("12")); }},
                  kCloseBoxRefused,
                  kAltF4Refused},
                 {"OK", [](RealModal&) { frmIDSelect().cmdOK->click(); }}}),
    testing_support::CaseName());

}  // namespace
