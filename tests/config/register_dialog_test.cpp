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
#include "shell/frm_remote.h"

namespace {

using platform::Form;
using shell_testing::Lines;

// The exact text of the idle-time warning box. Tests compare whole box texts against it, so every
// "\r\n" and the double space after "Mode." must match.
constexpr const char* kIdleWarning =
    "WARNING! Setting the Idle Time\r\nto Infinite will Not Allow the Modem\r\nto Enter Low Power Mode.  If "
    "Modem is\r\nBattery Powered this Setting will Result in\r\nReduced Battery Life";

// The fixture for the register-dialog tests. Each test begins after a completed start-up, and
// sent() leaves out every line sent before the constructor's mark. Expected line lists therefore
// begin with the dialog's own register read.
class RegisterDialog : public shell_testing::StartedProgram {
  protected:
    // start() must come before mark(). In the other order the start-up traffic would land in
    // sent() and every expected list would be wrong.
    RegisterDialog() {
        start();
        before = mark();
    }
    FrmConfig& dialog() { return frmConfig(); }
    FrmMain& main() { return frmMain(); }
    // Each opener calls the main window's menu handler directly. The handler reads the registers
    // first: "ATS?" for the local modem, "AT$S7" for remote unit 7.
    void openLocal() { main().mnuConfigLocal_Click(); }
    void openRemote() { main().mnuConfigRemote_Click(); }
    void openPredeployment() { main().mnuPredeployModem_Click(); }
    // This holds only the lines since the constructor's mark. A test that opens the dialog a
    // second time can skip the first round with sentSince(before + n).
    Lines sent() const { return sentSince(before); }
    // The name must match a child's object name exactly, because the findChild result is
    // dereferenced without a check.
    bool enabled(const char* control) { return dialog().findChild<QWidget*>(control)->isEnabled(); }
    // Sets `line` answered with nothing at all from now on.
    void silence(const std::string& line) { modem.answer(line, ""); }

    // The index into the modem's sent-line log where the start-up traffic ends.
    size_t before = 0;
};

// --- opening in each mode

struct ModeCase {
    // This names the case in test output through PrintTo and CaseName.
    const char* name;
    // The FrmMain menu handler that opens the dialog in this mode. It is called through the
    // pointer-to-member operator.
    void (FrmMain::*menuItem)();
    // The single line expected on the link while the dialog opens: the local or the remote
    // register dump.
    const char* dump;
    // The window title the dialog must show in this mode.
    const char* caption;
    // The controls expected to be disabled. Every other control in the test's list must be
    // enabled, so an empty list means all are enabled.
    std::vector<const char*> disabled;
};

// This makes gtest print the case name rather than the struct's raw bytes when a case fails.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

// This runs the Modes test once for each ModeCase value.
class Modes : public RegisterDialog, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, CaptionDisabledControlsAndLoadedValues) {
    const ModeCase& c = GetParam();
    (main().*c.menuItem)();
    ASSERT_TRUE(frmConfigLoaded());
    EXPECT_EQ(sent(), Lines{c.dump});
    EXPECT_TRUE(gConfigOpen);
    EXPECT_EQ(dialog().windowTitle().toStdString(), c.caption);
    // The eighteen controls checked in each mode. A control missing from this list is not checked
    // at all, whatever the mode disables.
    for (const char* control : {"UpDown1", "UpDown5", "UpDown2", "UpDown4", "UpDown6", "UpDown7", "UpDown11",
                                "UpDown13", "UpDown3", "cboS4", "cboS12", "cboS13", "cbos15", "cmdSet",
                                "cmdCancel", "cmdSerial", "cmdAdvanced", "cmdReset"}) {
        // The strings are compared as std::string. Comparing the const char* pointers would test
        // addresses, not names.
        const bool off = std::find_if(c.disabled.begin(), c.disabled.end(), [control](const char* d) {
                             return std::string(d) == control;
                         }) != c.disabled.end();
        // The control name is streamed into the failure so it says which control had the wrong
        // state.
        EXPECT_EQ(enabled(control), !off) << control;
    }
    FrmConfig& d = dialog();
    EXPECT_EQ(d.lblS0->caption(), "5.2");
    EXPECT_EQ(d.lblS9->caption(), "15360 Bits/Sec");
    // There are twelve rate entries because the start-up found the receiver's coprocessor. Without
    // it the list has seven (see the next test).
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
    // The selected entry is read through listIndex(). An index of -1 would mean nothing is
    // selected (see the unshowable-values test).
    EXPECT_EQ(d.cboS12->entry(d.cboS12->listIndex()), "256 Bytes");
    // Locally the dialog shows the verbose level kept for the end of the run (the modem's 3 at start-up).
    EXPECT_EQ(d.cboS13->entry(d.cboS13->listIndex()), "HIGH");
}

// There are three cases. Local and Remote each disable a different set of controls, and
// Predeployment disables none.
INSTANTIATE_TEST_SUITE_P(
    Each, Modes,
    ::testing::Values(
        ModeCase{"Local",
                 &FrmMain::mnuConfigLocal_Click,
                 "ATS?",
                 "Local Modem Configuration",
                 {"UpDown7", "cbos15", "UpDown13", "cmdSerial", "cmdReset"}},
        ModeCase{"Remote",
                 &FrmMain::mnuConfigRemote_Click,
                 "AT$S7",
                 "Remote Modem Configuration",
                 {"UpDown3", "UpDown11", "cmdAdvanced", "cmdReset"}},
        ModeCase{
            "Predeployment", &FrmMain::mnuPredeployModem_Click, "ATS?", "Predeployment Configuration", {}}),
    shell_testing::CaseName());

// The flag is cleared before opening. The rate list is filled when the dialog loads, so clearing
// it later would not shorten the list.
TEST_F(RegisterDialog, RateListHasSevenEntriesWhenTheReceiverLacksTheCoprocessor) {
    gRemoteS09Flag = false;
    openLocal();
    EXPECT_EQ(dialog().cboS4->entryCount(), 7);
    EXPECT_EQ(dialog().cboS4->entry(6), " 2400 Bits/Sec");
    EXPECT_EQ(dialog().lblS9->caption(), "15360 Bits/Sec");  // the local modem's own coprocessor
}

// The modem opens at S10 = 12, away from INFINITE. Reaching INFINITE once with setValue(61) and
// once more by stepping down and up gives two warnings.
TEST_F(RegisterDialog, IdleWarningOnEveryStepOntoInfiniteUnlessItOpenedThere) {
    modem.setReg(10, 12);
    openLocal();
    FrmConfig& d = dialog();
    d.UpDown7->setValue(61);
    EXPECT_EQ(d.lblS10->caption(), "INFINITE");
    d.UpDown7->stepDown();
    d.UpDown7->stepUp();
    // The two boxes come from setValue(61) and from the stepUp back onto INFINITE. A missing
    // warning on the second step would leave one box.
    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].text, kIdleWarning);
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    // Cancel closes the dialog so the next openLocal reads the modem again at S10 = 255.
    d.cmdCancel_Click();

    modem.setReg(10, 255);
    openLocal();
    EXPECT_EQ(frmConfig().lblS10->caption(), "INFINITE");
    frmConfig().UpDown7->stepDown();
    // One step below INFINITE shows " 300 Sec".
    EXPECT_EQ(frmConfig().lblS10->caption(), " 300 Sec");
    frmConfig().UpDown7->stepUp();
    // Still two boxes. When the dialog opened at INFINITE, neither the opening nor stepping back
    // onto it adds a warning.
    EXPECT_EQ(dialogs.boxes().size(), 2u);
}

TEST_F(RegisterDialog, CancelWritesNothingAndReturnsOnLine) {
    openLocal();
    // The image is copied before the edit. Cancel is then shown to leave S7 in the global image
    // untouched.
    const RegValueImage image = gRegValue;
    // UpDown4 edits S7.
    dialog().UpDown4->setValue(40);
    dialog().cmdCancel_Click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(gConfigOpen);
    // Only the read and the return on line are sent. A written register would appear between them.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    EXPECT_EQ(gRegValue[7], image[7]);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(main().MnuConfig->isEnabled());
    // The next opening starts again from the modem's registers.
    openLocal();
    // The fresh read shows the modem's S7 of 10, not the 40 that was cancelled.
    EXPECT_EQ(frmConfig().UpDown4->value(), 10);
}

// --- Set, local

TEST_F(RegisterDialog, LocalSetWritesChangesInOrderStoresThemAndCommits) {
    openLocal();
    FrmConfig& d = dialog();
    d.UpDown4->setValue(20);  // S7
    d.UpDown5->setValue(1);   // S2
    d.UpDown1->setValue(0);   // S1
    // This records whether the link time-out already held 12.0 when "ATS7=20" reached the modem,
    // which proves the time-out is changed before that write is sent.
    bool timeoutSetFirst = false;
    // Returning std::nullopt leaves the answer to the simulated modem. The hook only observes.
    modem.onCommand([&](const std::string& line) -> std::optional<std::string> {
        if (line == "ATS7=20") timeoutSetFirst = gRemoteTimeout == 12.0f;
        return std::nullopt;
    });
    d.cmdSet_Click();
    // The writes go out in the dialog's own order, not the order of the edits: S7 was changed
    // first, but S1 is written first. "AT&W" stores the writes and "ATO" returns to on line.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS1=0", "ATS7=20", "ATS2=1", "AT&W", "ATO"}));
    EXPECT_TRUE(timeoutSetFirst);
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(gRegValue[1], 0);
    EXPECT_EQ(gRegValue[7], 20);
    EXPECT_EQ(gRegValue[2], 1);
    EXPECT_EQ(modem.reg(7), 20);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_TRUE(main().MnuConfig->isEnabled());
    // The main window's baud control is usable again after the dialog closes.
    EXPECT_TRUE(main().cmdBaudSet[0]->isEnabled());
}

TEST_F(RegisterDialog, LocalSetWithNothingChangedSendsNothingButGoesBackOnLine) {
    openLocal();
    const RegValueImage image = gRegValue;
    dialog().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    // Every register from S0 to S20 is compared, so no write to any of them slips through.
    for (int r = 0; r <= 20; ++r) EXPECT_EQ(gRegValue[r], image[r]) << r;
}

TEST_F(RegisterDialog, LocalVerboseLevelIsKeptForTheEndWhileTheModemStaysAtTwo) {
    openLocal();
    // The start-up kept the modem's verbose level 3 for the end of the run.
    ASSERT_EQ(gSavedS13.str(), "003");
    dialog().cboS13->setListIndex(4);
    // setListIndex alone does not run the dialog's handler. Emitting activated acts as the user's
    // choice.
    emit dialog().cboS13->activated(4);
    dialog().cmdSet_Click();
    // No "ATS13" write is sent: the chosen level only replaces the saved one.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    EXPECT_EQ(gSavedS13.str(), "004");
    // The modem's own S13 in the image stays at 2.
    EXPECT_EQ(gRegValue[13], 2);
}

TEST_F(RegisterDialog, LocalRateAndPowerShowOnTheSettingsPanelAsStored) {
    openLocal();
    // The same setListIndex-then-activated pair is used for every combo box below.
    dialog().cboS4->setListIndex(5);  // 1200 bit/s: S4 = 7
    emit dialog().cboS4->activated(5);
    dialog().UpDown2->setValue(6);
    dialog().cboS12->setListIndex(1);
    emit dialog().cboS12->activated(1);
    dialog().cmdSet_Click();
    // S4 = 7, S6 = 6 and S12 = 1 go out in register order, then are stored.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS4=7", "ATS6=6", "ATS12=1", "AT&W", "ATO"}));
    EXPECT_EQ(gBaudIndex[1], 6);
    EXPECT_EQ(main().UpDown2[0]->value(), 6);
    EXPECT_EQ(main().lblBaud[0]->foreColor(), platform::kBlack);
    EXPECT_EQ(gPowerLevel[1], 6);
    EXPECT_EQ(gLocalPower, 6);
    // A power level of 6 shows as "-6 dB" on the main window's settings panel.
    EXPECT_EQ(main().lblPower[0]->caption(), "-6 dB");
    EXPECT_EQ(main().lblPower[0]->foreColor(), platform::kBlack);
    EXPECT_FALSE(gEditsPending);
    // S12 = 1 gives 32-byte packets here. Index 2 gives 128 in the unshowable-values test.
    EXPECT_EQ(gPacketBytes, 32);
}

}  // namespace

namespace {

// --- Set, remote

TEST_F(RegisterDialog, RemoteSetOfOneRegisterSendsTheSingleForm) {
    openRemote();
    const float timeout = gRemoteTimeout;
    // This step brings one warning box, which is checked at the end.
    dialog().UpDown7->setValue(61);  // S10 "INFINITE", after its warning
    dialog().cmdSet_Click();
    // A single changed register uses the one-register form "EW10=255". The control's 61 is written
    // as 255, and no store command follows.
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATEC7,EW10=255", "ATO"}));
    EXPECT_EQ(modem.remote(7).regs.at(10), 255);
    EXPECT_EQ(gRegValue[10], 255);
    // A remote write leaves the link's own time-out alone.
    EXPECT_EQ(gRemoteTimeout, timeout);
    // The unit is on line (S15 = 1): its datalogger can be switched on, not off.
    EXPECT_TRUE(main().mnuDataloggerEnable->isEnabled());
    EXPECT_FALSE(main().mnuDataloggerDisable->isEnabled());
    // The only box is the idle warning from the setValue above.
    EXPECT_EQ(dialogs.boxTexts(), Lines{kIdleWarning});
}

TEST_F(RegisterDialog, RemoteSetOfSeveralRegistersSendsTheSpanThenAppliesTheSerialSettings) {
    openRemote();
    // The local packet size is kept so it can be shown unchanged after the remote write.
    const int32_t packetBytes = gPacketBytes;
    // The serial configuration has changed S3 in the edit copy.
    gRegNew[3] = 3;
    dialog().UpDown1->setValue(0);  // S1
    dialog().cbos15->setListIndex(2);
    emit dialog().cbos15->activated(2);  // DATALOGGER
    dialog().cboS12->setListIndex(0);
    emit dialog().cboS12->activated(0);
    dialog().UpDown4->setValue(20);  // S7: the remote's, not the link's time-out
    // The time-out is read after the edits, so the check shows Set itself does not change it.
    const float timeout = gRemoteTimeout;
    dialog().cmdSet_Click();
    const auto& regs = modem.remote(7).regs;
    // Several changes use the span form, with S1 to S15 in order and a trailing space. In that
    // list S3 is the 3 from gRegNew, S7 is 20, S12 is 0 and S15 is 2, and "ATEC7,ES" follows.
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATEC7,EW1:15=0 0 3 5 0 8 20 4 1 12 0 0 3 1 2 ", "ATEC7,ES", "ATO"}));
    EXPECT_EQ(regs.at(1), 0);
    EXPECT_EQ(regs.at(15), 2);
    // After the commit the image takes the serial value from the edit copy.
    EXPECT_EQ(gRegValue[3], 3);
    EXPECT_EQ(gRemoteTimeout, timeout);
    // The remote's packet size is not the local modem's.
    EXPECT_EQ(gPacketBytes, packetBytes);
    EXPECT_FALSE(main().mnuDataloggerEnable->isEnabled());
    // S15 = 2 turns the menus around: disable is usable and enable is not.
    EXPECT_TRUE(main().mnuDataloggerDisable->isEnabled());
}

TEST_F(RegisterDialog, RemoteSetMeetingASilentUnitCommitsNothingAndItsCloseStaysOnLine) {
    openRemote();
    const RegValueImage image = gRegValue;
    // UpDown2 edits S6, the power.
    dialog().UpDown2->setValue(5);
    // The unit goes silent only after the dialog opened, so the read succeeds and the write fails.
    modem.remote(7).silent = true;
    // The no-remote window is answered with OK when it appears.
    dialogs.expectModal("frmNoRemote", [](Form&) { frmNoRemote().cmdOK_Click(); });
    dialog().cmdSet_Click();
    ASSERT_TRUE(frmConfigLoaded());
    // The dialog stays open, but Set is disabled after the failure.
    EXPECT_FALSE(dialog().cmdSet->isEnabled());
    EXPECT_EQ(gRegValue[6], image[6]);
    // The power in the image stays at its old value of 8.
    EXPECT_EQ(gPowerLevel[2], 8);
    // The single "ATO" comes from the no-remote handling, not from the dialog.
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATEC7,EW6=5", "ATO"}));
    // The no-remote handling put the link on line: closing the dialog sends nothing more.
    dialog().Unload(platform::vbFormControlMenu);
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATEC7,EW6=5", "ATO"}));
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

TEST_F(RegisterDialog, RemoteReadOfASilentUnitOpensNoDialogAndKeepsTheImage) {
    const RegValueImage image = gRegValue;
    modem.remote(7).silent = true;
    dialogs.expectModal("frmNoRemote", [](Form&) { frmNoRemote().cmdOK_Click(); });
    openRemote();
    EXPECT_FALSE(frmConfigLoaded());
    // The failed read marks the remote registers as not valid, and the image is left as it was.
    EXPECT_FALSE(gRemoteRegsValid);
    for (int r = 0; r <= 20; ++r) EXPECT_EQ(gRegValue[r], image[r]) << r;
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATO"}));
}

// --- a close while Set waits

TEST_F(RegisterDialog, CloseDuringSetIsCarriedOutWhenSetHasEnded) {
    openRemote();
    dialog().UpDown2->setValue(5);
    // The simulated clock runs this unload 2 s in, while Set waits for the unit. It is carried out
    // only after Set finishes.
    clock.after(2.0, [this] { dialog().Unload(platform::vbFormControlMenu); });
    dialog().cmdSet_Click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATEC7,EW6=5", "ATO"}));
    // The write completed and was committed even though a close was asked for during it.
    EXPECT_EQ(gRegValue[6], 5);
}

TEST_F(RegisterDialog, CloseDuringASilentRemoteWriteLeavesTheLinkAsTheNoRemoteHandlingSetIt) {
    openRemote();
    dialog().UpDown2->setValue(5);
    modem.remote(7).silent = true;
    clock.after(2.0, [this] { dialog().Unload(platform::vbFormControlMenu); });
    dialogs.expectModal("frmNoRemote", [](Form&) { frmNoRemote().cmdOK_Click(); });
    dialog().cmdSet_Click();
    EXPECT_FALSE(frmConfigLoaded());
    // Only one "ATO" is sent: the close adds none after the no-remote handling.
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATEC7,EW6=5", "ATO"}));
}

// --- local modem silent

TEST_F(RegisterDialog, UnansweredLocalWriteIsTheLostLocalModem) {
    openLocal();
    dialog().UpDown1->setValue(0);
    // S7 is changed too, but it is never written: the run stops at the unanswered "ATS1=0".
    dialog().UpDown4->setValue(20);
    silence("ATS1=0");
    dialog().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS1=0"}));
    EXPECT_TRUE(frmNoLocalLoaded());
    // S1 keeps its old value of 1, because nothing is committed without an answer.
    EXPECT_EQ(gRegValue[1], 1);
    // Closing the dialog sends nothing to the lost modem.
    dialog().Unload(platform::vbFormControlMenu);
    // The log still ends at "ATS1=0" after the close.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS1=0"}));
}

TEST_F(RegisterDialog, UnansweredStoreIsTheLostLocalModem) {
    openLocal();
    dialog().UpDown1->setValue(0);
    // A write's wait takes three characters; a longer answer would leave its rest for the store's wait.
    modem.answer("ATS1=0", "OK\r");
    silence("AT&W");
    dialog().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS1=0", "AT&W"}));
    EXPECT_TRUE(frmNoLocalLoaded());
    // The dialog stays loaded behind the no-local window.
    EXPECT_TRUE(frmConfigLoaded());
    EXPECT_EQ(gRegValue[1], 1);
}

// --- incomplete dumps and values the controls cannot show

TEST_F(RegisterDialog, IncompleteDumpOpensNoDialogKeepsTheImageAndReturnsOnLine) {
    const RegValueImage image = gRegValue;
    modemsim::Registers regs = modem.registers();
    // S7 is removed from the dump. The box names it "S07", with two digits.
    regs.erase(7);
    modem.answer("ATS?", modemsim::reply::registerDump(regs));
    openLocal();
    EXPECT_FALSE(frmConfigLoaded());
    // Exactly one box is shown: the incomplete-list message.
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(
        dialogs.boxes()[0].text,
        "The modem's register list arrived incomplete (S07 missing).\r\nNo register was changed. Please "
        "try again.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    for (int r = 0; r <= 20; ++r) EXPECT_EQ(gRegValue[r], image[r]) << r;
    // The failed read still returns the link to on line.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

// S19 and S20 are not required. The dialog opens without them.
TEST_F(RegisterDialog, DumpWithoutTheLastTwoRegistersIsEnough) {
    modemsim::Registers regs = modem.registers();
    regs.erase(19);
    regs.erase(20);
    modem.answer("ATS?", modemsim::reply::registerDump(regs));
    openLocal();
    EXPECT_TRUE(frmConfigLoaded());
}

// A register noise has reached reads 0, and Set would write that 0 back (a remote write spans S1 to S18);
// only S0 is never written, and S19 and S20 are not needed at all.
struct NoisyCase {
    const char* name;
    bool remote;
    // The register whose dump value is replaced.
    int reg;
    // The text put in place of that register's three-digit value.
    const char* text;
    const char* missing;  // the registers the box names; nullptr: the dialog opens
};

// This prints the case name in failures.
void PrintTo(const NoisyCase& c, std::ostream* os) {
    *os << c.name;
}

class NoisyDump : public RegisterDialog, public ::testing::WithParamInterface<NoisyCase> {};

TEST_P(NoisyDump, ARegisterNotInThreeDigitsIsRefusedAsAMissingOne) {
    const NoisyCase& c = GetParam();
    const RegValueImage image = gRegValue;
    if (c.remote) {
        // For the remote case the noise is injected into unit 7's own dump.
        modem.remote(7).dumpNoise = {{c.reg, c.text}};
        openRemote();
    } else {
        // For the local case the noise is injected into a local dump built from the modem's
        // current registers.
        modem.answer("ATS?", modemsim::reply::registerDump(modem.registers(), {{c.reg, c.text}}));
        openLocal();
    }
    const char* dump = c.remote ? "AT$S7" : "ATS?";
    // An accepted dump opens the dialog. Only the read is sent, and no "ATO", because the dialog
    // holds the link.
    if (!c.missing) {
        EXPECT_TRUE(frmConfigLoaded());
        EXPECT_TRUE(dialogs.boxes().empty());
        EXPECT_EQ(sent(), Lines{dump});
        return;
    }
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(
        dialogs.boxTexts(),
        std::vector<std::string>{std::string("The modem's register list arrived incomplete (") + c.missing +
                                 " missing).\r\nNo register was changed. Please try again."});
    for (int r = 0; r <= 20; ++r) EXPECT_EQ(gRegValue[r], image[r]) << r;
    // A refused dump is followed by "ATO" and no box other than the message.
    EXPECT_EQ(sent(), (Lines{dump, "ATO"}));
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

// Each value with a letter, a sign, a mark, an inner space, or only two digits is refused. The
// blank-padded " 52" in S0 is read, and junk in the unneeded S20 is ignored.
INSTANTIATE_TEST_SUITE_P(Registers, NoisyDump,
                         ::testing::Values(NoisyCase{"RemoteTimeoutWithALetter", true, 7, "j10", "S07"},
                                           NoisyCase{"RemoteSerialWordWithAMark", true, 3, "?02", "S03"},
                                           NoisyCase{"RemoteUnshownRegister", true, 16, "0 0", "S16"},
                                           NoisyCase{"RemoteOwnIdCutShort", true, 18, "01", "S18"},
                                           NoisyCase{"LocalTimeoutWithALetter", false, 7, "j10", "S07"},
                                           NoisyCase{"LocalDopplerWithASign", false, 1, "+01", "S01"},
                                           NoisyCase{"LocalBlankPaddedVersionIsRead", false, 0, " 52",
                                                     nullptr},
                                           NoisyCase{"RemoteUnneededRegister", true, 20, "x?x", nullptr}),
                         shell_testing::CaseName());

TEST_F(RegisterDialog, StoredValuesTheControlsCannotShowAreKeptUnlessChosen) {
    // S7 = 0, S12 = 9 and S4 = 14 are values the controls cannot show.
    modem.setReg(7, 0);
    modem.setReg(12, 9);
    modem.setReg(4, 14);
    openLocal();
    FrmConfig& d = dialog();
    // S7's 0 is shown as 7, and the two combo boxes have no selection (-1).
    EXPECT_EQ(d.UpDown4->value(), 7);
    EXPECT_EQ(d.cboS12->listIndex(), -1);
    EXPECT_EQ(d.cboS4->listIndex(), -1);
    const int32_t packetBytes = gPacketBytes;
    d.UpDown1->setValue(0);
    d.cmdSet_Click();
    // Only the changed S1 is written. The shown 7 and the empty selections do not overwrite the
    // stored values.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATS1=0", "AT&W", "ATO"}));
    EXPECT_EQ(gRegValue[7], 0);
    EXPECT_EQ(gRegValue[12], 9);
    EXPECT_EQ(gPacketBytes, packetBytes);

    // Chosen, they are written.
    openLocal();
    // A step up from the shown 7 gives 8, which is now written.
    frmConfig().UpDown4->stepUp();
    frmConfig().cboS12->setListIndex(2);
    emit frmConfig().cboS12->activated(2);
    frmConfig().cmdSet_Click();
    // The offset of 4 skips the first round's "ATS?", "ATS1=0", "AT&W" and "ATO".
    EXPECT_EQ(sentSince(before + 4), (Lines{"ATS?", "ATS7=8", "ATS12=2", "AT&W", "ATO"}));
    // S12 = 2 gives 128-byte packets.
    EXPECT_EQ(gPacketBytes, 128);
}

// --- predeployment

TEST_F(RegisterDialog, PredeploymentStoreWritesThenEndsTheRunWithoutTheWarning) {
    openPredeployment();
    dialog().UpDown4->setValue(30);
    dialog().cboS13->setListIndex(1);
    emit dialog().cboS13->activated(1);
    // This queues OK as the answer to the next message box, the store confirmation.
    dialogs.answerBox(platform::vbOK);
    dialog().cmdSet_Click();
    EXPECT_EQ(dialogs.boxes().at(0).text, "Store All Changes and Exit Program");
    EXPECT_EQ(dialogs.boxes().at(0).style, platform::vbQuestion | platform::vbOKCancel);
    // Confirming the store ends the run, so the main window is unloaded.
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_EQ(gConfigTarget, 0);
    EXPECT_EQ(modem.reg(7), 30);
    // The end of the run gives the modem the verbose level chosen here.
    const Lines lines = sent();
    // The first four lines are the dialog's own. The end-of-run lines follow them.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), (Lines{"ATS?", "ATS7=30", "AT&W", "ATO"}));
    // The level chosen at index 1 goes out as three digits, "001".
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ATS13=001"), lines.end());
    EXPECT_TRUE(configFileWritten());
    // The store ends the run without the exit window.
    for (const auto& modal : dialogs.modals()) EXPECT_NE(modal, "FrmExit");
}

TEST_F(RegisterDialog, PredeploymentStoreCancelledWritesAndChangesNothing) {
    openPredeployment();
    const int32_t packetBytes = gPacketBytes;
    dialog().UpDown4->setValue(30);
    dialog().cboS13->setListIndex(1);
    emit dialog().cboS13->activated(1);
    dialog().cboS12->setListIndex(0);
    emit dialog().cboS12->activated(0);
    dialogs.answerBox(platform::vbCancel);
    dialog().cmdSet_Click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_TRUE(frmMainLoaded());
    // Cancel sends nothing but the return on line.
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    // The saved verbose level and the packet size keep the values they had before the dialog.
    EXPECT_EQ(gSavedS13.str(), "003");
    EXPECT_EQ(gPacketBytes, packetBytes);
    EXPECT_EQ(gConfigTarget, 3);
}

TEST_F(RegisterDialog, FactoryResetThenTheExitWarningWhoseCancelOpensTheDialogAgain) {
    openPredeployment();
    modem.setReg(8, 40);  // not stored: the reset brings back the factory value
    dialogs.answerBox(platform::vbOK);
    // Cancelling the exit window reopens the dialog, which reads the registers again.
    dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdCancel_Click(); });
    dialog().cmdReset_Click();
    EXPECT_EQ(dialogs.boxes().at(0).text, "Set to Factory Defaults and Exit Program");
    EXPECT_EQ(modem.reg(8), 4);
    EXPECT_TRUE(frmMainLoaded());
    ASSERT_TRUE(frmConfigLoaded());
    EXPECT_EQ(frmConfig().windowTitle().toStdString(), "Predeployment Configuration");
    // The last "ATS?" is the reopened dialog's read after the reset was stored and the link went
    // on line.
    EXPECT_EQ(sent(), (Lines{"ATS?", "AT&F", "AT&W", "ATO", "ATS?"}));

    // Once more, and out.
    dialogs.answerBox(platform::vbOK);
    // This time the exit window is confirmed, and both windows close.
    dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK_Click(); });
    frmConfig().cmdReset_Click();
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_FALSE(frmConfigLoaded());
}

TEST_F(RegisterDialog, FactoryResetCancelledDoesNothing) {
    openPredeployment();
    dialogs.answerBox(platform::vbCancel);
    dialog().cmdReset_Click();
    EXPECT_TRUE(frmConfigLoaded());
    EXPECT_TRUE(dialog().cmdSet->isEnabled());
    // Only the read is sent. No "ATO" follows, because the dialog is still open.
    EXPECT_EQ(sent(), Lines{"ATS?"});
}

// --- new IDs in the local modem

TEST_F(RegisterDialog, LocalIdChangeContactsTheNewUnitWithThePowerJustSet) {
    // A second unit, 9, is added so the new partner ID has a unit to answer.
    modem.addRemote(9);
    openLocal();
    dialog().UpDown11->setValue(9);  // S14: the partner
    dialog().UpDown2->setValue(5);   // S6
    dialog().cmdSet_Click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_EQ(gRemoteId, 9);
    EXPECT_TRUE(gRemoteFound);
    EXPECT_EQ(modem.reg(14), 9);
    EXPECT_EQ(modem.reg(6), 5);
    EXPECT_EQ(gPowerLevel[1], 5);
    const Lines lines = sent();
    // S6 goes out before S14, so the contact with unit 9 uses the new power of 5.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), (Lines{"ATS?", "ATS6=5", "ATS14=9", "AT&W"}));
    // The contact went on line itself: the dialog's close sends no second "ATO".
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ATO"), 1);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
}

}  // namespace

namespace {

TEST_F(RegisterDialog, ClosingTheMainWindowClosesTheDialogWithoutGoingOnLine) {
    openLocal();
    // The exit window is confirmed, so closing the main window ends the run.
    dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK_Click(); });
    main().Unload(platform::vbFormControlMenu);
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(gConfigOpen);
    const Lines lines = sent();
    // The dialog is closed by the run's end without going on line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ATO"), 0);
    EXPECT_TRUE(configFileWritten());
}

}  // namespace

namespace {

TEST_F(RegisterDialog, RemoteSetWithNothingChangedStillSetsTheDataloggerMenus) {
    // S15 = 2 is set before the read, so the dialog opens with that value and sends no write.
    modem.remote(7).regs[15] = 2;
    openRemote();
    dialog().cmdSet_Click();
    // Nothing was changed, so only the read and "ATO" are sent.
    EXPECT_EQ(sent(), (Lines{"AT$S7", "ATO"}));
    EXPECT_FALSE(main().mnuDataloggerEnable->isEnabled());
    // The datalogger menus still follow S15 = 2.
    EXPECT_TRUE(main().mnuDataloggerDisable->isEnabled());
}

// A run without a remote unit: the dialog reads and writes the local modem, and its close leaves the
// link in command mode with the configuration items usable.
class LocalOnlyDialog : public shell_testing::StartedProgram {
  protected:
    // The unit is silenced before the start-up, so no remote is found. The frmRemote window is
    // answered with OK, and the mark is taken after the start-up.
    LocalOnlyDialog() {
        modem.remote(7).silent = true;
        answerIdWindow();
        dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK->click(); });
        StartProgram();
        before = mark();
    }
    size_t before = 0;
};

TEST_F(LocalOnlyDialog, ClosesWithoutGoingOnLine) {
    frmMain().mnuConfigLocal_Click();
    ASSERT_TRUE(frmConfigLoaded());
    frmConfig().UpDown4->setValue(20);
    frmConfig().cmdSet_Click();
    // The store is not followed by "ATO": the link stays in command mode.
    EXPECT_EQ(sentSince(before), (Lines{"ATS?", "ATS7=20", "AT&W"}));
    EXPECT_FALSE(frmConfigLoaded());
    FrmMain& m = frmMain();
    EXPECT_EQ(m.StatusBar1->panel(2), "LOCAL COMMAND");
    // The configuration menus and the main window's controls are usable again after the dialog
    // closes.
    for (QAction* item : {m.mnuPredeploy, m.MnuConfig, m.mnuDiag}) EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(m.UpDown1->isEnabled());
    EXPECT_TRUE(m.cmdRemoteSet->isEnabled());
}

}  // namespace

namespace {

TEST_F(RegisterDialog, IdleTimeOf61IsShownNearlyOnceAndKeptAsStored) {
    // 61 is the value the control shows as INFINITE.
    modem.setReg(10, 61);
    openLocal();
    EXPECT_EQ(frmConfig().lblS10->caption(), "INFINITE");
    // Opening at 61 brings the warning, unlike opening at 255.
    EXPECT_EQ(dialogs.boxTexts(), Lines{kIdleWarning});
    frmConfig().cmdSet_Click();
    EXPECT_EQ(sent(), (Lines{"ATS?", "ATO"}));
    // Set writes nothing, and the stored 61 is kept rather than changed to 255.
    EXPECT_EQ(gRegValue[10], 61);
}

}  // namespace

namespace {

// The main window's Close box while the dialog waits for the modem: the close waits for the link.
TEST_F(RegisterDialog, MainWindowClosedDuringARemoteWriteEndsTheRunOnceTheDialogHasClosed) {
    openRemote();
    dialog().UpDown2->setValue(5);
    dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK->click(); });
    // The main window's close is scheduled 2 s into the remote write.
    clock.after(2.0, [] { frmMain().close(); });
    // Set completes, then the close ends the run, which comes out as ProgramEnded.
    EXPECT_THROW(dialog().cmdSet_Click(), platform::ProgramEnded);
    // The write reached the unit before the run ended.
    EXPECT_EQ(modem.remote(7).regs.at(6), 5);
    const Lines lines = sent();
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), (Lines{"AT$S7", "ATEC7,EW6=5", "ATO"}));
    EXPECT_FALSE(frmMainLoaded());
    EXPECT_FALSE(gConfigOpen);
    EXPECT_TRUE(configFileWritten());
}

TEST_F(RegisterDialog, MainWindowClosedDuringTheReadEndsTheRunWithoutOpeningTheDialog) {
    dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK->click(); });
    clock.after(2.0, [] { frmMain().close(); });
    modemsim::Registers regs = modem.registers();
    regs.erase(3);
    // The dump lacks S3, so this read could not open the dialog anyway.
    modem.answer("ATS?", modemsim::reply::registerDump(regs));
    // The close scheduled 2 s in ends the run, so openLocal throws and neither window is left
    // loaded.
    EXPECT_THROW(openLocal(), platform::ProgramEnded);
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(frmMainLoaded());
}

TEST_F(LocalOnlyDialog, MainWindowClosedDuringSetEndsTheRunWhenSetHasEnded) {
    frmMain().mnuConfigLocal_Click();
    frmConfig().UpDown4->setValue(20);
    dialogs.expectModal("FrmExit", [](Form&) { frmExit().cmdOK->click(); });
    // The close is scheduled 0.2 s in, while the local write is still waiting.
    clock.after(0.2, [] { frmMain().close(); });
    EXPECT_THROW(frmConfig().cmdSet_Click(), platform::ProgramEnded);
    // The write still reached the modem before the run ended.
    EXPECT_EQ(modem.reg(7), 20);
    EXPECT_FALSE(frmMainLoaded());
}

}  // namespace
