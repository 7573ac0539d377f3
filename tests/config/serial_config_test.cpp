// The serial configuration window live against the simulated modem (speed change, handshake test and its
// fall-backs, a port that cannot be reopened), its edit-only mode, its driver confirmations, and the band.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_name.h"
#include "config/config_session.h"
#include "config/frm_adv_config.h"
#include "config/frm_pc_config.h"
#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "serial_start.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

using platform::Form;

class SerialConfigTest : public testing_support::SimFixture {
  protected:
    SerialConfigTest() { config_tests::StartAtRs232WithoutHandshaking(modem); }

    // Every command line the modem received, in order.
    std::vector<std::string> commands() const { return modem.commandsSent(); }
    std::vector<std::string> boxTitles() const {
        std::vector<std::string> titles;
        for (const auto& box : dialogs.boxes()) titles.push_back(box.title);
        return titles;
    }
};

TEST_F(SerialConfigTest, SpeedChangeRecablesReopensAndTestsHandshaking) {
    modem.setReg(3, 3);
    gRegValue[3] = 3;
    gPCBaudIndex = 1;
    OpenCommPort();
    FrmPCConfig& w = frmPCConfig();
    EXPECT_FALSE(frmMain().isEnabled());
    EXPECT_EQ(w.optBaud->selected(), 0);
    w.optBaud->option(1)->click();
    w.cmdSet_Click();
    EXPECT_EQ(commands(), (std::vector<std::string>{"ATS15=0", "ATS3=2", "AT&W", "ATES", "AT", "ATS11=0",
                                                    "AT", "AT&W", "ATO"}));
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Change your hardware configuration to be compatible with RS-232 now. When "
              "you are ready click the 'Ok'  button below.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
    EXPECT_EQ(gPCBaudIndex, 2);
    EXPECT_EQ(modem.lineSpeed(), 9600);
    EXPECT_FALSE(frmPCConfigLoaded());
    EXPECT_TRUE(frmMain().isEnabled());
}

TEST_F(SerialConfigTest, OnlyHandshakingSkipsTheLiveChange) {
    frmPCConfig().optHand->option(3)->click();
    frmPCConfig().cmdSet_Click();
    EXPECT_EQ(commands(), (std::vector<std::string>{"ATS11=3", "AT", "AT&W", "ATO"}));
    EXPECT_EQ(modem.reg(11), 3);
    EXPECT_EQ(CommPort().handshaking(), 1);
}

TEST_F(SerialConfigTest, NothingChangedSendsNothing) {
    frmPCConfig().cmdSet_Click();
    EXPECT_EQ(commands(), (std::vector<std::string>{"ATO"}));
}

// A cable without RTS/CTS: the chosen RTS/CTS fails and the previous handshaking (none) works again.
TEST_F(SerialConfigTest, HandshakeFailureFallsBackToThePreviousSetting) {
    modem.options.rtsCtsLines = false;
    frmPCConfig().optHand->option(2)->click();
    frmPCConfig().cmdSet_Click();
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Handshaking Error"}));
    EXPECT_EQ(modem.reg(11), 0);
    EXPECT_EQ(CommPort().handshaking(), 0);
    const auto sent = commands();
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()),
              (std::vector<std::string>{"AT", "AT&W", "ATO"}));
    EXPECT_FALSE(frmPCConfigLoaded());
}

// The previous setting answers its command but the check after it fails: handshaking is turned off.
TEST_F(SerialConfigTest, PreviousSettingFailingTurnsHandshakingOff) {
    modem.options.rtsCtsLines = false;
    bool fellBack = false;
    modem.onCommand([&fellBack](const std::string& command) -> std::optional<std::string> {
        if (command == "ATS11=0" && !fellBack) {
            fellBack = true;
            return std::nullopt;
        }
        if (command == "AT" && fellBack) {
            fellBack = false;  // only the check right after the fall-back goes unanswered
            return std::string();
        }
        return std::nullopt;
    });
    frmPCConfig().optHand->option(2)->click();
    frmPCConfig().cmdSet_Click();
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Handshaking Error", "Handshaking Error"}));
    const auto sent = commands();
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()),
              (std::vector<std::string>{"ATS11=0", "AT&W", "ATO"}));
    EXPECT_EQ(CommPort().handshaking(), 0);
}

TEST_F(SerialConfigTest, Rs422ConfirmedTurnsHardwareHandshakingOff) {
    modem.setReg(11, 2);
    gRegValue[11] = 2;
    FrmPCConfig& w = frmPCConfig();
    dialogs.answerBox(platform::vbOK);
    w.optSerial->option(1)->click();
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{"Kestrovin PC", "Handshaking Disabled"}));
    EXPECT_NE(dialogs.boxes()[0].text.find("Converted to RS-422."), std::string::npos);
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation + platform::vbOKCancel);
    EXPECT_EQ(w.optHand->selected(), 0);
    EXPECT_FALSE(w.optHand->option(1)->isEnabled());
    EXPECT_FALSE(w.optHand->option(2)->isEnabled());
    EXPECT_EQ(w.mSerial, 1);
}

TEST_F(SerialConfigTest, Rs422CancelledReselectsRs232WithoutASecondBox) {
    FrmPCConfig& w = frmPCConfig();
    dialogs.answerBox(platform::vbCancel);
    w.optSerial->option(1)->click();
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(w.optSerial->selected(), 0);
    EXPECT_EQ(w.mSerial, 0);
    EXPECT_TRUE(w.optHand->option(2)->isEnabled());
}

// On an RS-422 host the driver selected already, clicked again, asks nothing, and a Cancel in the warning
// of the other driver leaves RS-422: SET then keeps the modem's S3, live or in the remote dialog's copy.
struct DriverCase {
    std::string name;
    int16_t target;
    std::vector<std::string> sentBySet;
};

class DriverKept : public SerialConfigTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(DriverKept, ClickingTheSelectedDriverOrCancellingTheOtherKeepsS3) {
    const DriverCase& c = GetParam();
    modem.setReg(3, 10);  // 9600 bit/s, RS-422
    gRegValue[3] = 10;
    gRegNew[3] = 10;
    gConfigTarget = c.target;
    gConfigOpen = c.target != 3;
    FrmPCConfig& w = frmPCConfig();
    ASSERT_EQ(w.optSerial->selected(), 1);

    dialogs.answerBox(platform::vbCancel);  // to the first warning that comes
    w.optSerial->option(1)->click();
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(w.optSerial->selected(), 1);
    w.optSerial->option(0)->click();
    EXPECT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(w.optSerial->selected(), 1);
    EXPECT_EQ(w.mSerial, 1);
    EXPECT_FALSE(w.optHand->option(2)->isEnabled());

    w.cmdSet_Click();
    EXPECT_EQ(commands(), c.sentBySet);
    EXPECT_EQ(gRegNew[3], 10);
    EXPECT_EQ(modem.reg(3), 10);
}

INSTANTIATE_TEST_SUITE_P(BothModes, DriverKept,
                         ::testing::Values(DriverCase{"Live", 3, {"ATO"}}, DriverCase{"EditOnly", 2, {}}),
                         testing_support::CaseName());

TEST_F(SerialConfigTest, Rs422ModemOpensWithHardwareHandshakingDisabled) {
    gRegValue[3] = 10;
    FrmPCConfig& w = frmPCConfig();
    EXPECT_EQ(w.optSerial->selected(), 1);
    EXPECT_FALSE(w.optHand->option(1)->isEnabled());
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(SerialConfigTest, EditOnlyPutsTheWordIntoTheEditCopy) {
    gConfigTarget = 2;
    gConfigOpen = true;
    FrmPCConfig& w = frmPCConfig();
    EXPECT_EQ(w.windowTitle(), "Serial Port Configuration");
    EXPECT_EQ(w.cmdSet->text(), "CLOSE");
    w.optEcho->option(1)->click();
    dialogs.answerBox(platform::vbOK);
    w.optSerial->option(1)->click();
    w.optBaud->option(2)->click();
    w.cmdSet_Click();
    EXPECT_EQ(gRegNew[3], 137);
    EXPECT_TRUE(commands().empty());
}

// A speed code and an S11 no option shows select nothing; SET keeps both instead of 19200 or no handshaking.
TEST_F(SerialConfigTest, UnshownStoredValuesAreKept) {
    gRegValue[3] = 4;
    gRegValue[11] = 7;
    FrmPCConfig& w = frmPCConfig();
    EXPECT_EQ(w.optBaud->selected(), -1);
    EXPECT_EQ(w.optHand->selected(), -1);
    w.cmdSet_Click();
    EXPECT_EQ(commands(), (std::vector<std::string>{"ATO"}));
    EXPECT_EQ(gPCBaudIndex, 2);
}

// The port cannot be reopened and the comm-port window is closed: nothing more goes to the closed port.
TEST_F(SerialConfigTest, PortThatCannotBeReopenedLosesTheLink) {
    setCommPortSetting(5);
    dialogs.expectModal("frmComm", [](Form& f) { f.Unload(platform::vbFormControlMenu); });
    dialogs.expectModal("frmNoLocal", [](Form&) { frmNoLocal().cmdExit_Click(); });
    frmPCConfig().optBaud->option(2)->click();
    EXPECT_THROW(frmPCConfig().cmdSet_Click(), platform::ProgramEnded);
    const auto sent = commands();
    EXPECT_EQ(sent.back(), "ATES");
    EXPECT_FALSE(gPortOpen);
}

TEST_F(SerialConfigTest, BandChangeShowsSendsAndStores) {
    gFreqBand = 3;
    FrmAdvConfig& w = frmAdvConfig();
    EXPECT_EQ(w.optFreq->selected(), 3);
    w.optFreq->option(4)->click();
    w.cmdSet_Click();
    EXPECT_EQ(frmMain().StatusBar1->panel(3), "RLS 7-10K BAND");
    EXPECT_EQ(commands(), (std::vector<std::string>{"ATS24*31", "AT&W", "ATES"}));
    EXPECT_EQ(gFreqBand, 4);
    EXPECT_FALSE(frmAdvConfigLoaded());
}

// While another exchange waits for the modem (the register dialog's Set), a SET would cross its commands.
TEST_F(SerialConfigTest, SetsDoNothingWhileAnotherExchangeRuns) {
    gFreqBand = 3;
    frmAdvConfig().optFreq->option(1)->click();
    frmPCConfig().optHand->option(3)->click();
    {
        const WaitRunning running;
        frmAdvConfig().cmdSet_Click();
        frmPCConfig().cmdSet_Click();
    }
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(frmAdvConfigLoaded());
    EXPECT_TRUE(frmPCConfigLoaded());
    EXPECT_EQ(gFreqBand, 3);
}

TEST_F(SerialConfigTest, NonStandardBandSendsNothing) {
    gFreqBand = 0;
    FrmAdvConfig& w = frmAdvConfig();
    EXPECT_EQ(w.optFreq->selected(), 0);
    EXPECT_FALSE(w.optFreq->option(0)->isEnabled());
    w.cmdSet_Click();
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(frmAdvConfigLoaded());
}

}  // namespace
