// The link test and the automatic configuration reached from their menu items in a started program, and
// their windows at the end of the run.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "operations/frm_auto_con_res.h"
#include "operations/frm_auto_config.h"
#include "platform/program_end.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"

namespace {

using shell_testing::Lines;

using LinkTestMenus = shell_testing::StartedProgram;

TEST_F(LinkTestMenus, TestItemRunsTheLinkTestAndComesBackOnLine) {
    start();
    const size_t before = mark();

    frmMain().mnuAccCommTest->trigger();

    EXPECT_EQ(sentSince(before), (Lines{"ATX7", "ATO"}));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    EXPECT_TRUE(frmMain().mnuAccousticComm->isEnabled());
}

TEST_F(LinkTestMenus, AutoConfigurationItemEndsAtItsResultsAndOkGoesOnLine) {
    start();
    const size_t before = mark();

    frmMain().mnuAutoConfig->trigger();

    const Lines sent = sentSince(before);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "ATS12=3");
    EXPECT_TRUE(frmAutoConRes().isVisible());
    EXPECT_FALSE(frmMain().mnuAccousticComm->isEnabled());  // command mode until OK

    frmAutoConRes().Command1_Click();

    EXPECT_EQ(sentSince(before).back(), "ATO");
    EXPECT_TRUE(frmMain().mnuAccousticComm->isEnabled());
}

TEST_F(LinkTestMenus, TheEndOfTheRunClosesBothWindows) {
    start();
    frmMain().mnuAutoConfig->trigger();
    frmAutoConRes().Command1_Click();
    gConfigTarget = 0;  // no exit warning

    frmMain().Unload(platform::vbFormControlMenu);

    EXPECT_FALSE(frmAutoConfigLoaded());
    EXPECT_FALSE(frmAutoConResLoaded());
    EXPECT_FALSE(frmMainLoaded());
}

TEST_F(LinkTestMenus, CloseDuringTheLinkTestWaitsForTheLinkThenEndsInOrder) {
    start();
    closeMainWindowAfter(6.0);  // in the report's wait
    const size_t before = mark();

    // The handler, not the menu action: the test's end of the program must not unwind through Qt's frames.
    EXPECT_THROW(frmMain().mnuAccCommTest_Click(), platform::ProgramEnded);

    EXPECT_EQ(sentSince(before), (Lines{"ATX7", "ATO", "ATS13=003", "ATS11=000", "AT&W"}));
    EXPECT_EQ(dialogs.boxes().size(), 1u);  // the advice was shown before the close ran
    expectEndedInOrder();
}

TEST_F(LinkTestMenus, CloseDuringTheSweepEndsTheRunOnceTheResultsAreUp) {
    start();
    closeMainWindowAfter(30.0);  // in the rate sweep
    const size_t before = mark();

    EXPECT_THROW(frmMain().mnuAutoConfig_Click(), platform::ProgramEnded);

    // Its progress window goes on line as it unloads at the end of the run.
    EXPECT_EQ(sentSince(before), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7", "ATS13=003",
                                        "ATS11=000", "AT&W", "ATO"}));
    EXPECT_FALSE(frmAutoConResLoaded());
    expectEndedInOrder();
}

}  // namespace
