// The settings panel on the simulated modem: blue and black as the up-downs move, the command lines of
// each SET with their refusals and silent modems, Undo, and the warning on opening a menu.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include <gtest/gtest.h>

#include <QMenu>
#include <QPoint>
#include <QProgressBar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/register_image.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "modem_keepers.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"

namespace {

using platform::Form;
using Lines = std::vector<std::string>;

constexpr int16_t kStoredRate = 4;  // 800 bit/s, as the simulated modem's S4 = 5 says
constexpr int16_t kFullPower = 8;

const std::string kCoprocessorRefusal =
    "Error Acoustic baud rates greater than\r\n"
    "2400 Bits/sec require DXQ-460 series with\r\n"
    "coprocessor board to receive high rate modulations";

// On line with unit 7, every setting stored and shown in black, as the start-up leaves the panel.
class SettingsPanel : public testing_support::SimFixture {
  protected:
    SettingsPanel() {
        InitGlobals();
        OpenCommPort();
        ParseSRegisterDump(modemsim::reply::registerDump(modem.registers()));
        gLocalAddress = 1;
        gRemoteId = gNewRemoteId = 7;
        gRemoteTimeout = 7.0f;
        gRemoteFound = true;
        gLocalS09Flag = gRemoteS09Flag = true;
        for (int side : {1, 2}) {
            gBaudIndex[side] = kStoredRate;
            gPowerLevel[side] = kFullPower;
        }
        gNewPower = gLocalPower = gRemotePower = kFullPower;
        FrmMain& m = frmMain();
        for (size_t i : {0u, 1u}) {
            m.UpDown2[i]->setValue(kStoredRate);
            m.UpDown3[i]->setValue(kFullPower);
        }
        m.UpDown1->setValue(7);
        GoOnline();
        mark_ = sent().size();
        events_ = modem.transcript().events().size();
    }
    ~SettingsPanel() override { dialogs.verifyAllUsed(); }

    Lines sent() const { return modem.commandsSent(); }
    // The command lines sent after the first `count`.
    Lines sentAfter(size_t count) const {
        const Lines all = sent();
        return Lines(all.begin() + static_cast<long>(count), all.end());
    }
    // The command lines sent since the panel was ready.
    Lines sentSince() const { return sentAfter(mark_); }
    int escapesSince() const {
        int n = 0;
        const auto& events = modem.transcript().events();
        for (size_t i = events_; i < events.size(); ++i)
            if (events[i].kind == modemsim::TranscriptEvent::Kind::HostRaw && events[i].text == "+++") ++n;
        return n;
    }
    void expectStored(platform::Label* label, const std::string& text) {
        EXPECT_EQ(label->caption(), text);
        EXPECT_EQ(label->foreColor(), platform::kBlack);
    }
    void expectOnLine() {
        EXPECT_TRUE(gOnLine);
        EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    }

  private:
    size_t mark_ = 0;
    size_t events_ = 0;
};

// --- blue and black

TEST_F(SettingsPanel, UpDownsPaintChangesBlueAndTheStoredValueBlack) {
    FrmMain& m = frmMain();
    struct Case {
        const char* what;
        platform::UpDown* upDown;
        platform::Label* label;
        bool* dirty;
        int changed;
        const char* changedText;
        const char* storedText;
    };
    const Case cases[] = {
        {"local rate", m.UpDown2[0], m.lblBaud[0], &gLocalBaudDirty, 7, " 2400", " 800"},
        {"remote rate", m.UpDown2[1], m.lblBaud[1], &gRemoteBaudDirty, 12, " 15360", " 800"},
        {"local power", m.UpDown3[0], m.lblPower[0], &gLocalPowerDirty, 7, "-3 dB", "FULL"},
        {"remote power", m.UpDown3[1], m.lblPower[1], &gRemotePowerDirty, 1, "-21 dB", "FULL"},
        {"remote ID", m.UpDown1, m.lblRemoteID, &gRemoteIdDirty, 5, "005", "007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int stored = c.upDown->value();
        c.upDown->setValue(c.changed);
        EXPECT_EQ(c.label->caption(), c.changedText);
        EXPECT_EQ(c.label->foreColor(), platform::kBlue);
        EXPECT_TRUE(*c.dirty);
        EXPECT_TRUE(gEditsPending);
        EXPECT_TRUE(m.cmdUndo->isEnabled());

        c.upDown->setValue(stored);
        expectStored(c.label, c.storedText);
        EXPECT_FALSE(*c.dirty);
        EXPECT_FALSE(gEditsPending);
        EXPECT_FALSE(m.cmdUndo->isEnabled());
    }
    EXPECT_EQ(m.mRemoteIdSel, 7);
    EXPECT_TRUE(sentSince().empty());
}

TEST_F(SettingsPanel, UndoIsEnabledWhileAnyChangeIsPending) {
    FrmMain& m = frmMain();
    m.UpDown2[0]->setValue(5);
    m.UpDown1->setValue(9);
    m.UpDown2[0]->setValue(kStoredRate);
    EXPECT_TRUE(m.cmdUndo->isEnabled());  // the remote ID is still changed
    m.UpDown1->setValue(7);
    EXPECT_FALSE(m.cmdUndo->isEnabled());
}

// --- bit rate

TEST_F(SettingsPanel, BitRateSetWritesTheRateToItsModem) {
    FrmMain& m = frmMain();
    struct Case {
        int side;
        int16_t index;
        Lines lines;
    };
    const Case cases[] = {
        {0, 12, {"ATS4=13", "AT&W", "ATO"}},
        {1, 12, {"ATEC7,EW04=13", "ATO"}},
        {1, 7, {"ATEC7,EW04=8", "ATO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        const size_t before = sent().size();
        m.UpDown2[c.side]->setValue(c.index);
        m.cmdBaudSet_Click(c.side);
        EXPECT_EQ(sentAfter(before), c.lines);
        EXPECT_EQ(gBaudIndex[c.side + 1], c.index);
        EXPECT_EQ(m.lblBaud[c.side]->foreColor(), platform::kBlack);
        EXPECT_FALSE(gEditsPending);
        expectOnLine();
    }
    EXPECT_EQ(modem.reg(4), 13);
    EXPECT_EQ(modem.remote(7).regs[4], 8);
}

TEST_F(SettingsPanel, RateAbove2400IsRefusedForAReceiverWithoutCoprocessor) {
    FrmMain& m = frmMain();
    struct Case {
        const char* what;
        int side;
        bool* receiverFlag;
    };
    const Case cases[] = {
        {"local rate, remote unit receives", 0, &gRemoteS09Flag},
        {"remote rate, local modem receives", 1, &gLocalS09Flag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *c.receiverFlag = false;
        const size_t before = sent().size();
        const size_t boxes = dialogs.boxes().size();
        m.UpDown2[c.side]->setValue(8);
        m.cmdBaudSet_Click(c.side);
        // Only the escape and the return on line.
        EXPECT_EQ(sentAfter(before), Lines{"ATO"});
        ASSERT_EQ(dialogs.boxes().size(), boxes + 1);
        EXPECT_EQ(dialogs.boxes().back().text, kCoprocessorRefusal);
        EXPECT_EQ(dialogs.boxes().back().style, platform::vbOKOnly);
        EXPECT_EQ(dialogs.boxes().back().title, "KestrovinPC");
        EXPECT_EQ(m.UpDown2[c.side]->value(), kStoredRate);
        expectStored(m.lblBaud[c.side], " 800");
        EXPECT_EQ(gBaudIndex[c.side + 1], kStoredRate);
        EXPECT_FALSE(gEditsPending);
        expectOnLine();
        *c.receiverFlag = true;
    }
    // The fastest plain rate needs no coprocessor.
    gRemoteS09Flag = false;
    m.UpDown2[0]->setValue(7);
    m.cmdBaudSet_Click(0);
    EXPECT_EQ(gBaudIndex[1], 7);
}

TEST_F(SettingsPanel, UnchangedRateOnlyGoesOnLineAgain) {
    frmMain().cmdBaudSet_Click(0);
    EXPECT_EQ(sentSince(), Lines{"ATO"});
    EXPECT_EQ(escapesSince(), 1);
}

TEST_F(SettingsPanel, SilentRemoteLeavesTheRateChangedButNotStored) {
    FrmMain& m = frmMain();
    modem.remote(7).silent = true;
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });
    m.UpDown2[1]->setValue(6);
    m.cmdBaudSet_Click(1);
    EXPECT_EQ(sentSince(), (Lines{"ATEC7,EW04=7", "ATO"}));
    EXPECT_EQ(gBaudIndex[2], kStoredRate);
    EXPECT_EQ(m.lblBaud[1]->foreColor(), platform::kBlue);
    EXPECT_TRUE(gRemoteBaudDirty);
    expectOnLine();
}

TEST_F(SettingsPanel, SilentLocalModemAtASetEndsTheProgram) {
    FrmMain& m = frmMain();
    const std::vector<std::function<void()>> sets = {
        [&] { m.cmdBaudSet_Click(0); },
        [&] { m.cmdPowerSet_Click(0); },
        [&] { m.cmdRemoteSet_Click(); },
    };
    m.UpDown2[0]->setValue(6);
    m.UpDown3[0]->setValue(5);
    m.UpDown1->setValue(9);
    modem.options.silent = true;
    for (const auto& set : sets) {
        gOnLine = true;
        dialogs.expectModal("frmNoLocal", [](Form&) { frmNoLocal().cmdExit_Click(); });
        EXPECT_THROW(set(), platform::ProgramEnded);
    }
    EXPECT_EQ(gBaudIndex[1], kStoredRate);
    EXPECT_EQ(gPowerLevel[1], kFullPower);
    EXPECT_EQ(gLocalPower, kFullPower);
}

TEST_F(SettingsPanel, SetsDoNothingWhileNotOnLine) {
    FrmMain& m = frmMain();
    gOnLine = false;
    m.UpDown2[0]->setValue(6);
    m.UpDown3[1]->setValue(3);
    m.cmdBaudSet_Click(0);
    m.cmdPowerSet_Click(1);
    EXPECT_TRUE(sentSince().empty());
    EXPECT_EQ(escapesSince(), 0);
    EXPECT_EQ(gPowerLevel[2], kFullPower);
}

// Each SET is an exchange of its own. Pressed while another operation keeps the modem (another exchange's
// wait, a download's hold between its ticks), it sends nothing and every change stays pending in blue,
// for a SET once the modem is free.
TEST_F(SettingsPanel, SetsDoNothingWhileAnotherOperationKeepsTheModem) {
    FrmMain& m = frmMain();
    m.UpDown2[0]->setValue(6);
    m.UpDown2[1]->setValue(6);
    m.UpDown3[0]->setValue(5);
    m.UpDown3[1]->setValue(3);
    m.UpDown1->setValue(5);
    const auto state = [this, &m] {
        std::vector<std::string> s;
        for (platform::Label* label :
             {m.lblBaud[0], m.lblBaud[1], m.lblPower[0], m.lblPower[1], m.lblRemoteID})
            s.push_back(label->caption() + (label->foreColor() == platform::kBlue ? " blue" : " black"));
        for (const int value :
             {int{gBaudIndex[1]}, int{gBaudIndex[2]}, int{gPowerLevel[1]}, int{gPowerLevel[2]},
              int{gLocalPower}, int{gRemotePower}, int{gNewPower}, int{gRemoteId}, int{gNewRemoteId},
              int{gRemoteFound}, int{gEditsPending}, int{gOnLine}})
            s.push_back(std::to_string(value));
        for (const auto& regs : {modem.registers(), modem.storedRegisters(), modem.remote(7).regs})
            for (const auto& [n, value] : regs)
                s.push_back("S" + std::to_string(n) + "=" + std::to_string(value));
        return s;
    };
    const std::vector<std::string> pending = state();
    for (const testing_support::ModemKeeper& k : testing_support::ModemKeepers()) {
        SCOPED_TRACE(k.what);
        k.keep([&m] {
            for (const int side : {0, 1}) {
                m.cmdBaudSet_Click(side);
                m.cmdPowerSet_Click(side);
            }
            m.cmdRemoteSet_Click();
        });
        EXPECT_TRUE(sentSince().empty());
        EXPECT_EQ(escapesSince(), 0);
        EXPECT_EQ(state(), pending);
        EXPECT_TRUE(dialogs.boxes().empty());
    }
}

// --- power

TEST_F(SettingsPanel, PowerSetWritesTheLevelToItsModem) {
    FrmMain& m = frmMain();
    m.UpDown3[0]->setValue(5);
    m.cmdPowerSet_Click(0);
    EXPECT_EQ(gLocalPower, 5);
    m.UpDown3[0]->setValue(kFullPower);
    m.cmdPowerSet_Click(0);
    EXPECT_EQ(sentSince(), (Lines{"ATS6=5", "AT&W", "ATO", "ATS6=8", "AT&W", "ATO"}));
    EXPECT_EQ(gLocalPower, kFullPower);
    EXPECT_EQ(gPowerLevel[1], kFullPower);
    expectStored(m.lblPower[0], "FULL");
    EXPECT_FALSE(gLocalPowerDirty);
    expectOnLine();
}

TEST_F(SettingsPanel, RemotePowerSetNamesTheUnitAndTheLevel) {
    FrmMain& m = frmMain();
    useRemote(5);
    gRemoteId = gNewRemoteId = 5;
    m.UpDown1->setValue(5);
    m.UpDown3[1]->setValue(3);
    m.cmdPowerSet_Click(1);
    EXPECT_EQ(sentSince(), (Lines{"AT$P5,03", "ATO"}));
    EXPECT_EQ(modem.remote(5).regs[6], 3);
    EXPECT_EQ(gRemotePower, 3);
    EXPECT_EQ(gPowerLevel[2], 3);
    expectStored(m.lblPower[1], "-15 dB");
    EXPECT_FALSE(gRemotePowerDirty);
    expectOnLine();
}

// The handler asks for command mode twice; a modem already in command mode gets no second escape, which
// it would take as the start of the next command line.
TEST_F(SettingsPanel, UnchangedRemotePowerEscapesOnceAndGoesOnLine) {
    frmMain().cmdPowerSet_Click(1);
    EXPECT_EQ(sentSince(), Lines{"ATO"});
    EXPECT_EQ(escapesSince(), 1);
    expectOnLine();
}

// A level is stored only for the side whose SET sent it, and only once it was sent: Undo never shows a
// level the modem does not hold.
TEST_F(SettingsPanel, PowerLevelNotSentIsNotStored) {
    FrmMain& m = frmMain();
    // The remote level changed but not set while the local SET runs.
    m.UpDown3[1]->setValue(3);
    m.UpDown3[0]->setValue(6);
    m.cmdPowerSet_Click(0);
    EXPECT_EQ(sentSince(), (Lines{"ATS6=6", "AT&W", "ATO"}));
    EXPECT_EQ(gPowerLevel[1], 6);
    EXPECT_EQ(gPowerLevel[2], kFullPower);
    EXPECT_EQ(m.lblPower[1]->foreColor(), platform::kBlue);
    EXPECT_TRUE(gRemotePowerDirty);

    // Its own SET, with the unit silent.
    modem.remote(7).silent = true;
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });
    m.cmdPowerSet_Click(1);
    EXPECT_EQ(gPowerLevel[2], kFullPower);
    EXPECT_EQ(gRemotePower, kFullPower);
    EXPECT_EQ(m.lblPower[1]->foreColor(), platform::kBlue);
    EXPECT_TRUE(gRemotePowerDirty);

    m.cmdUndo_Click();
    EXPECT_EQ(m.UpDown3[1]->value(), kFullPower);
    expectStored(m.lblPower[1], "FULL");
    expectStored(m.lblPower[0], "-6 dB");
}

// --- remote ID

TEST_F(SettingsPanel, NewRemoteIdForgetsTheOldUnitThenContactsTheNewOne) {
    FrmMain& m = frmMain();
    modem.addRemote(12);
    m.lblBatt[3]->setCaption("24.2");
    m.ProgressBar2->setValue(40);
    std::optional<std::string> battery, rate, power;
    std::optional<int> fill;
    modem.onCommand([&](const std::string& command) -> std::optional<std::string> {
        if (command == "ATS14=12") {
            battery = m.lblBatt[3]->caption();
            rate = m.lblBaud[1]->caption();
            power = m.lblPower[1]->caption();
            fill = m.ProgressBar2->value();
        }
        return std::nullopt;
    });
    m.UpDown1->setValue(12);
    m.cmdRemoteSet_Click();
    EXPECT_EQ(sentSince(), (Lines{"ATS14=12", "AT&W", "ATEC12:ER44", "ATEC12,EQ", "ATO"}));
    EXPECT_EQ(battery, "");
    EXPECT_EQ(rate, "");
    EXPECT_EQ(power, "");
    EXPECT_EQ(fill, 0);
    EXPECT_EQ(modem.reg(14), 12);
    EXPECT_EQ(gRemoteId, 12);
    EXPECT_EQ(gNewRemoteId, 12);
    EXPECT_TRUE(gRemoteFound);
    expectStored(m.lblRemoteID, "012");
    EXPECT_FALSE(gRemoteIdDirty);
    EXPECT_FALSE(gEditsPending);
    expectOnLine();
}

// The new unit reports the rate and power the old one had: the up-downs do not move, yet the labels
// emptied for the new unit show its values again.
TEST_F(SettingsPanel, NewRemoteIdWithTheSameRateAndPowerShowsThemAgain) {
    FrmMain& m = frmMain();
    modem.addRemote(12);
    m.UpDown1->setValue(12);
    m.cmdRemoteSet_Click();
    EXPECT_EQ(m.UpDown2[1]->value(), kStoredRate);
    expectStored(m.lblBaud[1], " 800");
    expectStored(m.lblPower[1], "FULL");
    EXPECT_FALSE(gEditsPending);
}

// A level set in the local modem is the one the next contact keeps: nothing writes the old one back.
TEST_F(SettingsPanel, LocalPowerSetSurvivesTheNextRemoteContact) {
    FrmMain& m = frmMain();
    modem.addRemote(12);
    m.UpDown3[0]->setValue(5);
    m.cmdPowerSet_Click(0);
    m.UpDown1->setValue(12);
    m.cmdRemoteSet_Click();
    EXPECT_EQ(sentSince(),
              (Lines{"ATS6=5", "AT&W", "ATO", "ATS14=12", "AT&W", "ATEC12:ER44", "ATEC12,EQ", "ATO"}));
    EXPECT_EQ(modem.reg(6), 5);
    EXPECT_EQ(gPowerLevel[1], 5);
    EXPECT_EQ(m.UpDown3[0]->value(), 5);
    expectStored(m.lblPower[0], "-9 dB");
}

// Values the unit reports are no edits of the user's: after the reply nothing is blue and Undo is off,
// also where the user had chosen (not set) the very rate the unit now reports.
TEST_F(SettingsPanel, StatusReplyLeavesNoUnsavedChange) {
    FrmMain& m = frmMain();
    modem.remote(7).regs[4] = 7;  // index 6
    modem.remote(7).regs[6] = 3;
    m.UpDown2[1]->setValue(6);
    ASSERT_TRUE(gRemoteBaudDirty);
    m.mnuAccCommStatus_Click();

    EXPECT_EQ(gBaudIndex[2], 6);
    EXPECT_EQ(gPowerLevel[2], 3);
    expectStored(m.lblBaud[1], " 1200");
    expectStored(m.lblPower[1], "-15 dB");
    EXPECT_FALSE(gRemoteBaudDirty);
    EXPECT_FALSE(gRemotePowerDirty);
    EXPECT_FALSE(gEditsPending);
    EXPECT_FALSE(m.cmdUndo->isEnabled());
    // Opening a menu now warns of nothing.
    const size_t boxes = dialogs.boxes().size();
    m.mnuFile_Click();
    EXPECT_EQ(dialogs.boxes().size(), boxes);
}

// Opening a real top-level menu, not only calling its handler, warns of a change not yet set.
TEST_F(SettingsPanel, OpeningAMenuOfTheMenuBarWarns) {
    FrmMain& m = frmMain();
    m.UpDown3[0]->setValue(5);
    QMenu* file = m.mnuFile->menu();
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    file->hide();
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, m.mUnsavedMsg);
    EXPECT_EQ(dialogs.boxes()[0].title, "Warning");
}

TEST_F(SettingsPanel, UnchangedRemoteIdOnlyGoesOnLineAgain) {
    frmMain().cmdRemoteSet_Click();
    EXPECT_EQ(sentSince(), Lines{"ATO"});
    expectStored(frmMain().lblRemoteID, "007");
}

// --- Undo

TEST_F(SettingsPanel, UndoPutsEverySettingBackInBlack) {
    FrmMain& m = frmMain();
    m.UpDown2[0]->setValue(9);
    m.UpDown2[1]->setValue(2);
    m.UpDown1->setValue(33);
    m.UpDown3[0]->setValue(2);
    m.UpDown3[1]->setValue(4);
    m.cmdUndo_Click();
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(m.UpDown2[i]->value(), kStoredRate);
        expectStored(m.lblBaud[i], " 800");
        EXPECT_EQ(m.UpDown3[i]->value(), kFullPower);
        expectStored(m.lblPower[i], "FULL");
    }
    EXPECT_EQ(m.UpDown1->value(), 7);
    EXPECT_EQ(m.mRemoteIdSel, 7);
    expectStored(m.lblRemoteID, "007");
    for (bool flag : {gLocalBaudDirty, gRemoteBaudDirty, gRemoteIdDirty, gLocalPowerDirty, gRemotePowerDirty})
        EXPECT_FALSE(flag);
    EXPECT_FALSE(gEditsPending);
    EXPECT_FALSE(m.cmdUndo->isEnabled());
    EXPECT_TRUE(sentSince().empty());
}

TEST_F(SettingsPanel, UndoShowsAStoredValueWithoutMeaningAsBlank) {
    FrmMain& m = frmMain();
    gPowerLevel[2] = 0;  // a new remote ID whose unit has not reported yet
    gBaudIndex[2] = 13;  // a status report beyond the table
    m.UpDown3[1]->setValue(5);
    m.cmdUndo_Click();
    expectStored(m.lblPower[1], "");
    expectStored(m.lblBaud[1], "");
    EXPECT_FALSE(gEditsPending);
}

// --- the warning on opening a menu

TEST_F(SettingsPanel, OpeningAMenuWarnsOfAnUnsavedChange) {
    FrmMain& m = frmMain();
    const std::vector<void (FrmMain::*)()> menus = {
        &FrmMain::mnuFile_Click,   &FrmMain::mnuPredeploy_Click,  &FrmMain::mnuAccousticComm_Click,
        &FrmMain::MnuConfig_Click, &FrmMain::mnuDatalogger_Click, &FrmMain::mnuTransfer_Click,
        &FrmMain::mnuDiag_Click,   &FrmMain::mnuHelp_Click,
    };
    for (auto open : menus) (m.*open)();
    EXPECT_TRUE(dialogs.boxes().empty());

    m.UpDown3[0]->setValue(3);
    for (auto open : menus) (m.*open)();
    ASSERT_EQ(dialogs.boxes().size(), menus.size());
    for (const auto& shown : dialogs.boxes()) {
        EXPECT_EQ(shown.text, m.mUnsavedMsg);
        EXPECT_EQ(shown.style, platform::vbExclamation);
        EXPECT_EQ(shown.title, "Warning");
    }
}

}  // namespace
