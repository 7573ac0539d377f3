// Get Remote Status against the simulated modem: the re-query of a garbled reply, the fatal second one,
// the re-pointing of a remote that reports elsewhere, the silent paths, and the buffer count it ends with.
// clang-format off
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "operations_sim.h"
// clang-format on

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "operations/remote_status.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "transfer/remote_buffer.h"

namespace operations_test {
namespace {

using platform::Form;

// Adds two things to the simulated-modem fixture: a way to make the status query go silent partway
// through a test, and the check for the single "Updated" box that a successful run ends with.
class RemoteStatus : public OperationsOnSim {
  protected:
    // The remote unit falls silent for the `n`-th status query and after.
    void silentFromQuery(int n) {
        // The handler sees every command sent to the modem. Returning nullopt leaves a command to
        // the simulated unit's normal answer. Because of the short-circuit `&&`, queries_ grows
        // only on "ATEC7,EQ". With n = 2, the first query makes queries_ 1 and is answered
        // normally; the second makes it 2 and gets no response, as does every later one.
        modem.onCommand([this, n](const std::string& command) -> std::optional<std::string> {
            if (command == "ATEC7,EQ" && ++queries_ >= n) return modemsim::reply::noResponse();
            return std::nullopt;
        });
    }
    // The ASSERT ends the test before boxes()[0] is read when there is not exactly one box.
    void expectUpdatedBox() {
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].text, "Remote Modem Status has been Updated");
        EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
        EXPECT_EQ(dialogs.boxes()[0].title, "Get Remote Status");
    }

  private:
    // Counts only the status queries seen by the handler. Each test gets a fresh fixture, so
    // counting starts at 0.
    int queries_ = 0;
};

TEST_F(RemoteStatus, GoodStatusUpdatesTheWindowThenGoesBackOnLine) {
    unit().bufferBytes = 360448;
    unit().agc = 20;
    // A stale caption goes in first, so "23.9V" afterwards proves the label was rewritten rather
    // than left as it was.
    main().lblBatt[3]->setCaption("old");

    GetRemoteStatus();

    // A good run sends the status query, then the buffer count query, then ATO to go back on line.
    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "AT$BN7", "ATO"}));
    expectUpdatedBox();
    EXPECT_EQ(main().lblBatt[3]->caption(), "23.9V");
    // 360448 bytes is half of the 720896 that the buffer cases show as a full gauge, so the gauge
    // reads 50.
    EXPECT_EQ(main().ProgressBar2->value(), 50);
    EXPECT_EQ(main().ProgressBar1[0]->value(), 69);
    EXPECT_EQ(gRemoteBufferBytes, 360448);
    EXPECT_TRUE(gRemoteFound);
    EXPECT_FALSE(gShowBufferMsg);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

// A garbled reply is answered by one more status query. When the good reply follows, gStatusRetry
// is cleared and the run ends as a good one would.
TEST_F(RemoteStatus, GarbledThenGoodReplyIsAskedForOnceMore) {
    unit().garbledStatusReplies = 1;

    GetRemoteStatus();

    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "ATEC7,EQ", "AT$BN7", "ATO"}));
    expectUpdatedBox();
    EXPECT_FALSE(gStatusRetry);
    EXPECT_EQ(main().lblBatt[3]->caption(), "23.9V");
}

// A second garbled reply shows the error box and then throws ProgramEnded. Neither the buffer
// query nor ATO is sent.
TEST_F(RemoteStatus, GarbledTwiceEndsTheProgramAfterTheBox) {
    unit().garbledStatusReplies = 2;

    EXPECT_THROW(GetRemoteStatus(), platform::ProgramEnded);

    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "ATEC7,EQ"}));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].title, "Remote Transmission Error");
    EXPECT_EQ(dialogs.boxes()[0].style, 4144);
    EXPECT_FALSE(gStatusRetry);
}

// The first query is garbled and the re-query is silent, so the frmRemote window opens modally;
// its handler hides it. The retry never completes, so gStatusRetry stays set and gRemoteFound
// stays false.
TEST_F(RemoteStatus, SilentReQueryStopsTheOperationAndKeepsTheRetryState) {
    unit().garbledStatusReplies = 1;
    silentFromQuery(2);
    dialogs.expectModal("frmRemote", [](Form& f) { f.Hide(); });

    GetRemoteStatus();

    // No buffer query, no "Updated" box, no second way back on line after the window decided.
    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "ATEC7,EQ"}));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(gStatusRetry);
    EXPECT_FALSE(gRemoteFound);
}

// With register 14 at 5, the operation writes 1 into it before the buffer query and then finishes
// as a good run.
TEST_F(RemoteStatus, RemoteReportingElsewhereIsPointedBackHere) {
    unit().regs[14] = 5;

    GetRemoteStatus();

    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "ATEC7,EW14=1", "AT$BN7", "ATO"}));
    EXPECT_EQ(unit().regs[14], 1);
    expectUpdatedBox();
}

// The `answers` entry overrides the reply to the re-pointing command only. Its silence opens
// frmRemote and ends the run before the buffer query.
TEST_F(RemoteStatus, SilentRePointingStopsTheOperation) {
    unit().regs[14] = 5;
    answers["ATEC7,EW14=1"] = modemsim::reply::noResponse();
    dialogs.expectModal("frmRemote", [](Form& f) { f.Hide(); });

    GetRemoteStatus();

    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "ATEC7,EW14=1"}));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_FALSE(gRemoteFound);
}

// The silent buffer query opens the frmNoRemote notice instead of a box. ATO is still sent once,
// and gNoRemoteResponse is false afterwards.
TEST_F(RemoteStatus, SilentBufferQueryLeavesTheWayBackOnLineToTheNotice) {
    answers["AT$BN7"] = modemsim::reply::noResponse();
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });

    GetRemoteStatus();

    EXPECT_EQ(sent(), (Lines{"ATEC7,EQ", "AT$BN7", "ATO"}));
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_FALSE(gNoRemoteResponse);
}

// ---- the buffer count alone, as the menu asks for it

struct CountCase {
    // Used by CaseName to name each instantiated case.
    const char* name;
    // Fed to the modem as the answer to "AT$BN7".
    std::string reply;
    int gauge;
    int32_t bytes;
    std::string message;
};

class BufferCount : public OperationsOnSim, public ::testing::WithParamInterface<CountCase> {};

// The 99 is set beforehand so the case without '=' can show the count left untouched.
// EnterCommandMode comes first because CheckRemoteBuffer is called on its own, not from
// GetRemoteStatus.
TEST_P(BufferCount, SetsGaugeCountAndMessage) {
    const CountCase& c = GetParam();
    answers["AT$BN7"] = c.reply;
    gRemoteBufferBytes = 99;
    EnterCommandMode();

    CheckRemoteBuffer(gRemoteTimeout, true);

    EXPECT_EQ(main().ProgressBar2->value(), c.gauge);
    EXPECT_EQ(gRemoteBufferBytes, c.bytes);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, "There are " + c.message + " Bytes Stored in the Remote Buffer.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
    EXPECT_EQ(dialogs.boxes()[0].title, "Check Remote Buffer");
    EXPECT_FALSE(gNoRemoteResponse);
}

// Counts are measured against 720896 bytes: half gives 50 and full gives 100. 28799 bytes, just
// under 4 percent, expects 4. 1000000 bytes holds the gauge at 100 but keeps the full count. A
// reply with no '=' leaves the count at 99 while the box says 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, BufferCount,
    ::testing::Values(
        CountCase{"Empty", modemsim::reply::bufferCount(0), 0, 0, "0"},
        CountCase{"SmallCountShowsAVisibleGauge", modemsim::reply::bufferCount(28799), 4, 28799, "28799"},
        CountCase{"Half", modemsim::reply::bufferCount(360448), 50, 360448, "360448"},
        CountCase{"Full", modemsim::reply::bufferCount(720896), 100, 720896, "720896"},
        CountCase{"OverCapacityHeldFull", modemsim::reply::bufferCount(1000000), 100, 1000000, "1000000"},
        CountCase{"NoEqualsKeepsTheCount", "OK\r\n", 0, 99, "0"}),
    testing_support::CaseName());

}  // namespace
}  // namespace operations_test
