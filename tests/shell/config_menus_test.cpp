// The configuration menu's unit items on a started program, and the end of the run with the serial and band
// windows open.
// clang-format off
#include "started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include "config/frm_adv_config.h"
#include "config/frm_pc_config.h"
#include "config/frm_range_units.h"
#include "config/frm_speed.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "shell/frm_main.h"

namespace {

using platform::Form;

class ConfigMenus : public shell_testing::StartedProgram {};

TEST_F(ConfigMenus, RangeOptionsAndSpeedUnitsSetTheirUnits) {
    start();
    // The modal handlers are scripted before the menu items that open them; each handler runs
    // while its dialog is up, so the values it sets are in place when the dialog ends.
    dialogs.expectModal("frmRangeUnits", [](Form&) {
        frmRangeUnits().optUnit->option(3)->click();
        frmRangeUnits().txtSpeed->setText("1480.5");
        frmRangeUnits().cmdSet_Click();
    });
    frmMain().mnuConfigRange->trigger();
    dialogs.expectModal("frmSpeed", [](Form&) {
        frmSpeed().optUnit->option(1)->click();
        frmSpeed().cmdSet_Click();
    });
    frmMain().mnuConfigSpeed->trigger();
    // Fails if a scripted modal was never opened.
    dialogs.verifyAllUsed();
    // Unit option 3 on the range dialog gives gRangeUnits 3, and option 1 on the speed dialog
    // gives gSpeedUnits 1.
    EXPECT_EQ(gRangeUnits, 3);
    EXPECT_FLOAT_EQ(gSoundSpeed, 1480.5f);
    EXPECT_EQ(gSpeedUnits, 1);
}

TEST_F(ConfigMenus, EndOfRunClosesTheSerialAndBandWindows) {
    start();
    EnterCommandMode();
    gConfigTarget = 3;
    // Copies modem registers 3 and 11 into gRegValue before the two configuration windows are
    // shown.
    gRegValue[3] = static_cast<int16_t>(modem.reg(3));
    gRegValue[11] = static_cast<int16_t>(modem.reg(11));
    frmPCConfig().Show();
    frmAdvConfig().Show();
    gNoShowExit = kVbTrue;
    // Closes the main window through its control menu; the checks below expect all three windows
    // unloaded.
    frmMain().Unload(platform::vbFormControlMenu);
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_FALSE(frmPCConfigLoaded());
    EXPECT_FALSE(frmAdvConfigLoaded());
}

}  // namespace
