// Acoustic Communication > Check Release Status and Auto-Range, chosen in the started program against a
// simulated release unit: the menu item reaches the operation and the program is back on line after it.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <string>
#include <vector>

#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/program_end.h"
#include "release/frm_range.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"

namespace {

using modemsim::ReleaseState;
using modemsim::UnitType;
using shell_testing::Lines;

// What the end of the run sends after the operation: the registers kept for the end, stored.
const Lines kRestore = {"ATS13=003", "ATS11=000", "AT&W"};

class ReleaseMenus : public shell_testing::StartedProgram {
  protected:
    // The program started and on line with unit 7 of this type.
    modemsim::RemoteUnit& startWith(UnitType type) {
        modemsim::RemoteUnit& unit = useRemote(7, type);
        start();
        EXPECT_TRUE(gOnLine);
        return unit;
    }
    static void expectOnLine() {
        FrmMain& m = frmMain();
        EXPECT_TRUE(gOnLine);
        EXPECT_EQ(m.StatusBar1->panel(2), "ON LINE");
        EXPECT_TRUE(m.mnuAccousticComm->isEnabled());
        EXPECT_TRUE(m.Timer1->enabled());
    }
};

TEST_F(ReleaseMenus, CheckReleaseStatusShowsTheStateAndReturnsOnLine) {
    startWith(UnitType::Release).releaseState = ReleaseState::Confirmed;
    ASSERT_TRUE(frmMain().mnuAccCommChkReleaseStatus->isEnabled());
    const size_t before = dialogs.boxes().size();

    frmMain().mnuAccCommChkReleaseStatus->trigger();

    ASSERT_EQ(dialogs.boxes().size(), before + 1);
    EXPECT_EQ(dialogs.boxes().back().text, "Released and Confirmed\r");
    EXPECT_EQ(dialogs.boxes().back().title, "Release Status");
    EXPECT_EQ(sentSince(0).back(), "ATO");
    expectOnLine();
}

TEST_F(ReleaseMenus, CheckReleaseStatusOfABurnWireUnit) {
    startWith(UnitType::BurnWire).releaseState = ReleaseState::Burning;
    const size_t before = dialogs.boxes().size();

    frmMain().mnuAccCommChkReleaseStatus->trigger();

    ASSERT_EQ(dialogs.boxes().size(), before + 1);
    EXPECT_EQ(dialogs.boxes().back().text, "The Burnwire is Activated\r");
    expectOnLine();
}

TEST_F(ReleaseMenus, AutoRangeRunsTheRangerModallyAndReturnsOnLineWhenItCloses) {
    startWith(UnitType::Release);
    std::string log;
    bool menusOffWhileOpen = false;
    dialogs.expectModal("frmRange", [&](platform::Form&) {
        FrmRange& w = frmRange();
        menusOffWhileOpen = !frmMain().mnuAccousticComm->isEnabled() && !gOnLine;
        clock.after(1.0, [&w] { w.cmdHalt->click(); });
        w.cmdAutoRange->click();
        log = w.txtTerminal->text();
        w.cmdCancel->click();
    });
    const size_t mark0 = mark();

    frmMain().mnuAccCommAutoRange->trigger();

    EXPECT_TRUE(menusOffWhileOpen);
    EXPECT_NE(log.find("\t500.0 m\r\nEnd Auto-Ranging\r\n"), std::string::npos);
    EXPECT_EQ(sentSince(mark0), (shell_testing::Lines{"ATR7", "ATO"}));
    EXPECT_FALSE(frmRangeLoaded());
    expectOnLine();
}

// ---- a close of the main window in the middle: held until the operation is back on line

TEST_F(ReleaseMenus, CloseDuringCheckReleaseStatusRunsAfterTheBoxAndTheReturnOnLine) {
    startWith(UnitType::Release);
    closeMainWindowAfter(2.0);  // the reply's first piece is awaited
    const size_t before = mark();

    EXPECT_THROW(frmMain().mnuAccCommChkReleaseStatus_Click(), platform::ProgramEnded);

    EXPECT_EQ(dialogs.boxTexts().back(), "The Release is Armed\r");
    Lines expected{"AT$T7", "ATO"};
    expected.insert(expected.end(), kRestore.begin(), kRestore.end());
    EXPECT_EQ(sentSince(before), expected);
    expectEndedInOrder();
}

TEST_F(ReleaseMenus, CloseWhileTheRangerRunsWaitsUntilTheRangerHasClosed) {
    startWith(UnitType::Release);
    bool mainWindowStayed = false;
    dialogs.expectModal("frmRange", [&](platform::Form&) {
        FrmRange& w = frmRange();
        clock.after(1.0, [&w] { w.cmdHalt->click(); });
        w.cmdAutoRange->click();
        mainWindowStayed = frmMainLoaded();
        w.cmdCancel->click();
    });
    closeMainWindowAfter(1.5);  // inside the first measurement's wait, after the ranger has loaded
    const size_t before = mark();

    EXPECT_THROW(frmMain().mnuAccCommAutoRange_Click(), platform::ProgramEnded);

    EXPECT_TRUE(mainWindowStayed);
    Lines expected{"ATR7", "ATO"};
    expected.insert(expected.end(), kRestore.begin(), kRestore.end());
    EXPECT_EQ(sentSince(before), expected);
    expectEndedInOrder();
}

}  // namespace
