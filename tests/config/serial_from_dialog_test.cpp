// The serial configuration and band windows reached the ways a user reaches them: PC Communications from
// the menu, and the register dialog's Serial Port and Advanced buttons; the band window closes with the
// dialog that opened it.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "../shell/started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include "config/frm_adv_config.h"
#include "config/frm_config.h"
#include "config/frm_pc_config.h"
#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace {

using shell_testing::Lines;

class SerialFromDialog : public shell_testing::StartedProgram {
  protected:
    SerialFromDialog() {
        start();
        before = mark();
    }
    size_t before = 0;
};

TEST_F(SerialFromDialog, PcCommunicationsReadsTheLocalRegistersThenOpensTheSerialWindow) {
    frmMain().mnuConfigPCComm_Click();
    EXPECT_EQ(sentSince(before), (Lines{"ATS?"}));
    EXPECT_EQ(gConfigTarget, 3);
    ASSERT_TRUE(frmPCConfigLoaded());
    EXPECT_TRUE(frmPCConfig().isVisible());
    EXPECT_FALSE(frmConfigLoaded());
}

TEST_F(SerialFromDialog, TheDialogsButtonsOpenTheSerialAndBandWindowsAndTheBandWindowClosesWithIt) {
    frmMain().mnuConfigLocal_Click();
    ASSERT_TRUE(frmConfigLoaded());
    frmConfig().cmdSerial_Click();
    EXPECT_TRUE(frmPCConfigLoaded());
    frmConfig().cmdAdvanced_Click();
    ASSERT_TRUE(frmAdvConfigLoaded());
    EXPECT_TRUE(frmAdvConfig().isVisible());
    frmConfig().cmdCancel_Click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(frmAdvConfigLoaded());
}

}  // namespace
