// Closing the main window while a datalogger operation waits for the modem: the close is held until the
// operation has ended, then runs its normal path, and nothing is sent after the port has closed.
#include <string>

#include "modem-sim/transcript.h"
#include "platform/program_end.h"
#include "transfer/frm_dl_time.h"
#include "transfer/frm_waiting.h"
#include "transfer_fixture.h"

namespace transfer_test {
namespace {

// The handlers are called as the menu calls them: the end of the program must not unwind through Qt.
class HeldClose : public TransferOnSim {
  protected:
    HeldClose() {
        gSavedS13 = "003";  // as the start-up read them
        gSavedS11 = "000";
    }
    void closeAfter(double delay) {
        clock.after(delay, [] { frmMain().close(); });
    }
    void expectEndedInOrder(const Lines& sentAfterStart) {
        EXPECT_EQ(sentSince(1), sentAfterStart);
        EXPECT_EQ(modem.transcript().events().back().kind, modemsim::TranscriptEvent::Kind::PortClose);
        EXPECT_FALSE(frmMainLoaded());
    }
};

TEST_F(HeldClose, DuringTheClearsWaitTheClearEndsFirst) {
    unit().log("abc");
    closeAfter(2.0);
    EXPECT_THROW(main().mnuDataloggerClear_Click(), platform::ProgramEnded);
    EXPECT_EQ(dialogs.boxTexts().back(), "The Remote Buffer was Successfully Cleared");
    EXPECT_FALSE(frmWaitingLoaded());
    expectEndedInOrder({"AT$BC7", "ATO", "ATS13=003", "ATS11=000", "AT&W"});
}

TEST_F(HeldClose, DuringTheSwitchsWaitTheSwitchEndsFirst) {
    closeAfter(2.0);
    EXPECT_THROW(main().mnuDataloggerEnable_Click(), platform::ProgramEnded);
    EXPECT_EQ(unit().regs[15], 2);
    expectEndedInOrder({"ATEC7,EW15=2", "ATO", "ATS13=003", "ATS11=000", "AT&W"});
}

TEST_F(HeldClose, DuringTheCountTheTimeWindowGoesWithoutSendingTheModemOnLine) {
    unit().log("abc");
    closeAfter(2.0);
    EXPECT_THROW(main().mnuDataloggerDownload_Click(), platform::ProgramEnded);
    EXPECT_FALSE(frmDLTimeLoaded());
    expectEndedInOrder({"AT$BN7", "ATS13=003", "ATS11=000", "AT&W"});
}

}  // namespace
}  // namespace transfer_test
