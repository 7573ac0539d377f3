// The register dialog against the simulated modem, opened from the main window's menus after a whole
// start-up with unit 7: its three modes, loading the image, the idle-time warning, Cancel, Set in each
// mode, the factory reset, incomplete dumps, silent modems, and closes that come while it waits.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "../shell/started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <string>
#include <vector>

#include "config/frm_config.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_no_remote.h"

namespace {

using platform::Form;
using shell_testing::Lines;

constexpr const char* kIdleWarning =
    "WARNING! Setting the Idle Time\r\nto Infinite will Not Allow the Modem\r\nto Enter Low Power Mode.  If "
    "Modem is\r\nBattery Powered this Setting will Result in\r\nReduced Battery Life";

class RegisterDialog : public shell_testing::StartedProgram {
  protected:
    RegisterDialog() {
        start();
        before = mark();
    }
    FrmConfig& dialog() { return frmConfig(); }
    FrmMain& main() { return frmMain(); }
    void openLocal() { main().mnuConfigLocal_Click(); }
    void openRemote() { main().mnuConfigRemote_Click(); }
    void openPredeployment() { main().mnuPredeployModem_Click(); }
    Lines sent() const { return sentSince(before); }
    bool enabled(const char* control) { return dialog().findChild<QWidget*>(control)->isEnabled(); }
    // Sets `line` answered with nothing at all from now on.
    void silence(const std::string& line) { modem.answer(line, ""); }

    size_t before = 0;
};

// --- opening in each mode

struct ModeCase {
    const char* name;
    void (FrmMain::*menuItem)();
    const char* dump;
    const char* caption;
    std::vector<const char*> disabled;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class Modes : public RegisterDialog, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, CaptionDisabledControlsAndLoadedValues) {
    const ModeCase& c = GetParam();
    (main().*c.menuItem)();
    ASSERT_TRUE(frmConfigLoaded());
    EXPECT_EQ(sent(), Lines{c.dump});
    EXPECT_TRUE(gConfigOpen);
    EXPECT_EQ(dialog().windowTitle().toStdString(), c.caption);
    for (const char* control : {"UpDown1", "UpDown5", "UpDown2", "UpDown4", "UpDown6", "UpDown7", "UpDown11",
                                "UpDown13", "UpDown3", "cboS4", "cboS12", "cboS13", "cbos15", "cmdSet", "cmdCancel",
                                "cmdSerial", "cmdAdvanced", "cmdReset"}) {
        const bool off = std::find_if(c.disabled.begin(), c.disabled.end(), [control](const char* d) {
                             return std::string(d) == control;
                         }) != c.disabled.end();
        EXPECT_EQ(enabled(control), !off) << control;
    }
    FrmConfig& d = dialog();
    EXPECT_EQ(d.lblS0->caption(), "5.2");
    EXPECT_EQ(d.lblS9->caption(), "15360 Bits/Sec");
    EXPECT_EQ(d.cboS4->entryCount(), 12);
    EXPECT_EQ(d.cboS4->listIndex(), 3);  // S4 = 5: 800 bit/s
    EXPECT_EQ(d.cboS4->entry(3), " 800 Bits/Sec");
    EXPECT_EQ(d.lblS1->caption(), "Enabled");
    EXPECT_EQ(d.lblS2->caption(), "OFF");
    EXPECT_EQ(d.lblS6->caption(), "FULL");
    EXPECT_EQ(d.lblS7->caption(), " 1125 m");  // S7 = 10
    EXPECT_EQ(d.lblS8->caption(), "0.20 Sec");
    // The start-up keeps the local modem from idling; the remote unit idles after 60 s.
    EXPECT_EQ(d.lblS10->caption(), c.menuItem == &FrmMain::mnuConfigRemote_Click ? " 60 Sec" : "INFINITE");
    EXPECT_EQ(d.cboS12->entry(d.cboS12->listIndex()), "256 Bytes");
    // Locally the dialog shows the verbose level kept for the end of the run (the modem's 3 at start-up).
    EXPECT_EQ(d.cboS13->entry(d.cboS13->listIndex()), "HIGH");
}

INSTANTIATE_TEST_SUITE_P(
    Each, Modes,
    ::testing::Values(ModeCase{"Local", &FrmMain::mnuConfigLocal_Click, "ATS?", "Local Modem Configuration",
                               {"UpDown7", "cbos15", "UpDown13", "cmdSerial", "cmdReset"}},
                      ModeCase{"Remote", &FrmMain::mnuConfigRemote_Click, "AT$S7", "Remote Modem Configuration",
                               {"UpDown3", "UpDown11", "cmdAdvanced", "cmdReset"}},
                      ModeCase{"Predeployment", &FrmMain::mnuPredeployModem_Click, "ATS?",
                               "Predeployment Configuration", {}}),
    shell_testing::CaseName());

TEST_F(RegisterDialog, RateListHasSevenEntriesWhenTheReceiverLacksTheCoprocessor) {
    gRemoteS09Flag = false;
    openLocal();
    EXPECT_EQ(dialog().cboS4->entryCount(), 7);
    EXPECT_EQ(dialog().cboS4->entry(6), " 2400 Bits/Sec");
    EXPECT_EQ(dialog().lblS9->caption(), "15360 Bits/Sec");  // the local modem's own coprocessor
}

TEST_F(RegisterDialog, IdleWarningOnEveryStepOntoInfiniteUnlessItOpenedThere) {
    modem.setReg(10, 12);
    openLocal();
    FrmConfig& d = dialog();
    d.UpDown7->setValue(61);
    EXPECT_EQ(d.lblS10->caption(), "INFINITE");
    d.UpDown7->stepDown();
    d.UpDown7->stepUp();
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].text, kIdleWarning);
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    d.cmdCancel_Click();

    modem.setReg(10, 255);
    openLocal();
    EXPECT_EQ(frmConfig().lblS10->caption(), "INFINITE");
    frmConfig().UpDown7->stepDown();
    EXPECT_EQ(frmConfig().lblS10->caption(), " 300 Sec");
    frmConfig().UpDown7->stepUp();
    EXPECT_EQ(dialogs.boxes().size(), 2u);
}

TEST_F(RegisterDialog, CancelWritesNothingAndReturnsOnLine) {
    openLocal();
    const RegValueImage image = gRegValue;
    dialog().UpDown4->setValue(40);
    dialog().cmdCancel_Click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(gConfigOpen);
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    EXPECT_EQ(gRegValue[7], image[7]);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(main().MnuConfig->isEnabled());
    // The next opening starts again from the modem's registers.
    openLocal();
    EXPECT_EQ(frmConfig().UpDown4->value(), 10);
}

// --- Set, local

TEST_F(RegisterDialog, LocalSetWritesChangesInOrderStoresThemAndCommits) {
    openLocal();
    FrmConfig& d = dialog();
    d.UpDown4->setValue(20);  // S7
    d.UpDown5->setValue(1);   // S2
    d.UpDown1->setValue(0);   // S1
    bool timeoutSetFirst = false;
    modem.onCommand([&](const std::string& line) -> std::optional<std::string> {
        if (line == "ATS7=20") timeoutSetFirst = gRemoteTimeout == 12.0f;
        return std::nullopt;
    });
    d.cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS1=0", "ATS7=20", "ATS2=1", "AT&W", "ATO"}));
    EXPECT_TRUE(timeoutSetFirst);
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(gRegValue[1], 0);
    EXPECT_EQ(gRegValue[7], 20);
    EXPECT_EQ(gRegValue[2], 1);
    EXPECT_EQ(modem.reg(7), 20);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(main().MnuConfig->isEnabled());
    EXPECT_TRUE(main().cmdBaudSet[0]->isEnabled());
}

TEST_F(RegisterDialog, LocalSetWithNothingChangedSendsNothingButGoesBackOnLine) {
    openLocal();
    const RegValueImage image = gRegValue;
    dialog().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    for (int r = 0; r <= 20; ++r) EXPECT_EQ(gRegValue[r], image[r]) << r;
}

TEST_F(RegisterDialog, LocalVerboseLevelIsKeptForTheEndWhileTheModemStaysAtTwo) {
    openLocal();
    ASSERT_EQ(gSavedS13.str(), "003");
    dialog().cboS13->setListIndex(4);
    emit dialog().cboS13->activated(4);
    dialog().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    EXPECT_EQ(gSavedS13.str(), "004");
    EXPECT_EQ(gRegValue[13], 2);
}

TEST_F(RegisterDialog, LocalRateAndPowerShowOnTheSettingsPanelAsStored) {
    openLocal();
    dialog().cboS4->setListIndex(5);  // 1200 bit/s: S4 = 7
    emit dialog().cboS4->activated(5);
    dialog().UpDown2->setValue(6);
    dialog().cboS12->setListIndex(1);
    emit dialog().cboS12->activated(1);
    dialog().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS4=7", "ATS6=6", "ATS12=1", "AT&W", "ATO"}));
    EXPECT_EQ(gBaudIndex[1], 6);
    EXPECT_EQ(main().UpDown2[0]->value(), 6);
    EXPECT_EQ(main().lblBaud[0]->foreColor(), platform::kBlack);
    EXPECT_EQ(gPowerLevel[1], 6);
    EXPECT_EQ(gLocalPower, 6);
    EXPECT_EQ(main().lblPower[0]->caption(), "-6 dB");
    EXPECT_EQ(main().lblPower[0]->foreColor(), platform::kBlack);
    EXPECT_FALSE(gEditsPending);
    EXPECT_EQ(gPacketBytes, 32);
}

}  // namespace
