// Configuration > Auto Configuration against the simulated modem: the power step and its one repeat, the
// rate sweeps, the rate set and verified, the results window and the ways it ends.
// clang-format off
#include "link_on_sim.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "case_name.h"
#include "modem-sim/replies.h"
#include "operations/auto_config.h"
#include "operations/frm_auto_con_res.h"
#include "operations/frm_auto_config.h"
#include "platform/dialogs.h"

namespace operations_test {
namespace {

using platform::Form;

const Lines kCleanRun{"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7"};

class AutoConfig : public LinkOnSim {
  protected:
    // Runs `change` when the `n`-th `command` reaches the modem, before the modem acts on it.
    void onNth(const std::string& command, int n, std::function<void()> change) {
        modem.onCommand(
            [this, command, n, change, seen = 0](const std::string& c) mutable -> std::optional<std::string> {
                if (c == command && ++seen == n) change();
                return std::nullopt;
            });
    }
    void expectResults(const std::string& rate) {
        FrmAutoConRes& results = frmAutoConRes();
        EXPECT_TRUE(results.isVisible());
        EXPECT_EQ(results.Label6->caption(), rate);
        EXPECT_FALSE(frmAutoConfig().isVisible());
        EXPECT_FALSE(gOnLine);  // until the user has read them
        EXPECT_EQ(main().StatusBar1->panel(2), " ");
        EXPECT_FALSE(gAutoConfigRetry);
    }
    void expectNoResponseBox() {
        EXPECT_EQ(
            onlyBox().text,
            "No response received from the remote modem. Ensure that the acoustic link is stable and free "
            "of any removable noise.");
        EXPECT_EQ(onlyBox().style, platform::vbExclamation);
        EXPECT_EQ(onlyBox().title, "No Response");
        EXPECT_EQ(sent().back(), "ATO");
        EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
        EXPECT_FALSE(frmAutoConResLoaded() && frmAutoConRes().isVisible());
    }
};

TEST_F(AutoConfig, CleanLinkSetsTheFastestRateAndWaitsForOk) {
    RunAutoConfiguration();

    EXPECT_EQ(sent(), kCleanRun);
    expectResults(" 15360");
    EXPECT_EQ(frmAutoConRes().Label4->caption(), "Full");
    EXPECT_EQ(frmAutoConRes().Label5->caption(), "Full");
    EXPECT_EQ(unit().regs[4], 13);
    EXPECT_EQ(main().UpDown2[1]->value(), 12);
    EXPECT_EQ(gBaudIndex[2], 12);
    EXPECT_EQ(gPacketBytes, 256);
    EXPECT_TRUE(dialogs.boxes().empty());

    frmAutoConRes().Command1_Click();

    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_TRUE(gOnLine);
    EXPECT_FALSE(frmAutoConRes().isVisible());
    EXPECT_TRUE(frmAutoConResLoaded());
}

TEST_F(AutoConfig, ClosingTheResultsActsAsOk) {
    RunAutoConfiguration();

    frmAutoConRes().close();

    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_TRUE(gOnLine);
    EXPECT_EQ(main().StatusBar1->panel(2), "ON LINE");
    EXPECT_FALSE(frmAutoConRes().isVisible());
    EXPECT_TRUE(frmAutoConResLoaded());
}

TEST_F(AutoConfig, ProgressWindowHasNoCloseBoxAndShowsItsStep) {
    RunAutoConfiguration();

    EXPECT_FALSE(frmAutoConfig().closeBoxEnabled());
    EXPECT_EQ(frmAutoConfig().windowTitle(), "Auto Configuration");
    EXPECT_EQ(frmAutoConfig().Label1->caption(), "Processing the Baud Rate");
}

struct PowerCase {
    const char* name;
    int agc;
    int16_t remoteLevel;
    int16_t localLevel;
    Lines powerCommands;  // between the link test and the sweep request
    int16_t remoteAfter;
    const char* remoteText;
};

class AutoPower : public AutoConfig, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(AutoPower, RemoteFollowsTheGainAndTheLocalModemFollowsTheRemote) {
    const PowerCase& c = GetParam();
    unit().agc = c.agc;
    unit().regs[6] = c.remoteLevel;
    gPowerLevel[2] = c.remoteLevel;
    gPowerLevel[1] = c.localLevel;
    gPacketBytes = 32;  // stale: the step sets the modem to 256-byte packets

    RunAutoConfiguration();

    Lines expected{"ATS12=3", "ATX7"};
    expected.insert(expected.end(), c.powerCommands.begin(), c.powerCommands.end());
    expected.insert(expected.end(), {"aty7", "at$a7,13", "ATX7"});
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(unit().regs[6], c.remoteAfter);
    EXPECT_EQ(gPowerLevel[2], c.remoteAfter);
    EXPECT_EQ(gPowerLevel[1], c.remoteAfter);
    EXPECT_EQ(main().UpDown3[1]->value(), c.remoteAfter);
    EXPECT_EQ(main().UpDown3[0]->value(), c.remoteAfter);
    EXPECT_EQ(modem.reg(6), c.remoteAfter);
    EXPECT_EQ(frmAutoConRes().Label4->caption(), c.remoteText);
    EXPECT_EQ(frmAutoConRes().Label5->caption(), c.remoteText);
    EXPECT_EQ(gPacketBytes, 256);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AutoPower,
    ::testing::Values(PowerCase{"WeakSignalRaisesToFull", 45, 7, 7, {"AT$P7,8", "ats6=8"}, 8, "Full"},
                      PowerCase{"StrongSignalLowersTwoSteps", 5, 8, 8, {"AT$P7,6", "ats6=6"}, 6, "-6dB"},
                      PowerCase{"UnchangedRemoteStillSetsTheLocal", 20, 5, 8, {"ats6=5"}, 5, "-9dB"},
                      PowerCase{"NothingToChange", 31, 8, 8, {}, 8, "Full"}),
    testing_support::CaseName());

TEST_F(AutoConfig, PowerStepSilentOnceRunsAgainAfterFiveSeconds) {
    unit().unheardCommands = 1;
    double firstEnded = 0;
    onNth("ATS12=3", 2, [&] { firstEnded = clock.monotonic(); });

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7"}));
    EXPECT_TRUE(dialogs.modals().empty());
    EXPECT_TRUE(dialogs.boxes().empty());
    expectResults(" 15360");
    EXPECT_GT(firstEnded, 5.0);
}

TEST_F(AutoConfig, PowerStepSilentTwiceShowsTheNoticeOnceAndStops) {
    unit().unheardCommands = 2;
    dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "ATS12=3", "ATX7", "ATO"}));
    EXPECT_EQ(dialogs.modals(), (Lines{"frmNoRemote"}));
    EXPECT_FALSE(gAutoConfigRetry);
    EXPECT_FALSE(frmAutoConfig().isVisible());
    EXPECT_TRUE(gOnLine);
}

TEST_F(AutoConfig, ReportWithoutModTwiceShowsTheDataErrorAndStops) {
    answers["ATX7"] = "TEST 07\r\n" + std::string(144, '-') + ">";

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "ATS12=3", "ATX7", "ATO"}));
    EXPECT_EQ(onlyBox().text, "Error in data, please retry command");
    EXPECT_EQ(onlyBox().style, platform::vbExclamation);
    EXPECT_EQ(onlyBox().title, "Error");
    EXPECT_FALSE(gAutoConfigRetry);
    EXPECT_FALSE(frmAutoConfig().isVisible());
}

TEST_F(AutoConfig, TwoRatesMissingAskForASecondSweepWhoseLowerCountsStand) {
    unit().sweepMissed = {2, 4};
    unit().testErrors[12] = 5;  // 15360 bit/s: errors in the first sweep, none in the second
    onNth("aty7", 2, [this] { unit().testErrors[12] = 0; });

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "aty7", "at$a7,13", "ATX7"}));
    expectResults(" 15360");
}

TEST_F(AutoConfig, OneRateMissingNeedsNoSecondSweep) {
    unit().sweepMissed = {1};
    RunAutoConfiguration();
    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,12", "ATX7"}));
    expectResults(" 10240");
}

TEST_F(AutoConfig, SilenceInTheFirstSweepIsReadToItsEndBeforeTheSecond) {
    // The first sweep hears 15360 bit/s with errors, then falls silent; the second hears it clean. What
    // is left of the silence notice must not be taken for the second sweep's lines.
    unit().sweepHeardUntil = 1;
    unit().testErrors[12] = 5;
    onNth("aty7", 2, [this] {
        unit().sweepHeardUntil = 11;
        unit().testErrors[12] = 0;
    });

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "aty7", "at$a7,13", "ATX7"}));
    expectResults(" 15360");
}

TEST_F(AutoConfig, SilenceInTheSecondSweepEndsWithNoResponse) {
    unit().sweepHeardUntil = 3;

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "aty7", "ATO"}));
    expectNoResponseBox();
    EXPECT_FALSE(frmAutoConfig().isVisible());
    EXPECT_EQ(main().MSComm1->inBufferCount(), 0);
}

TEST_F(AutoConfig, GarbledTagLineIsSkippedUnechoedAndItsRateCountsUnheard) {
    unit().testErrors[12] = 1;
    unit().testErrors[11] = 1;
    unit().sweepGarbled = {3};  // 7680 bit/s, clean, but its tag line unreadable
    gViewCommands = true;

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,10", "ATX7"}));
    expectResults(" 5120");
    EXPECT_TRUE(gViewCommands);
    EXPECT_EQ(main().txtTerminal->text().find("FSK07680"), std::string::npos);
    EXPECT_NE(main().txtTerminal->text().find("FSK05120"), std::string::npos);
}

// A sweep answered by an endless stream that never brings a prompt is not skipped for ever.
TEST_F(AutoConfig, AnEndlessLineWithoutAPromptEndsTheSweep) {
    answers["aty7"] = "aty7\r\n" + std::string(60000, '#');
    modem.options.chunkBytes = 2;
    modem.options.chunkGap = 0.01;  // ten minutes of characters

    RunAutoConfiguration();

    EXPECT_LT(clock.monotonic(), 120.0);
    EXPECT_TRUE(frmAutoConResLoaded() || !dialogs.boxes().empty());
}

TEST_F(AutoConfig, VerificationWithErrorsStepsOneRateDown) {
    onNth("at$a7,13", 1, [this] { unit().testErrors[12] = 4; });

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7", "at$a7,12"}));
    expectResults(" 10240");
    EXPECT_EQ(main().UpDown2[1]->value(), 11);
    EXPECT_EQ(gBaudIndex[2], 11);
    EXPECT_EQ(unit().regs[4], 12);
}

TEST_F(AutoConfig, VerificationWithoutAnErrorCountIsNotTakenForAClean) {
    const std::string report = "\r\nMOD:X SNR:20.0 AGC:30 SPD:00.00";
    answers["ATX7"] = "TEST 07\r\n" + report + std::string(134 - report.size(), ' ') + ">";

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7", "at$a7,12"}));
    expectResults(" 10240");
}

TEST_F(AutoConfig, NoCleanRateSets140BitsPerSecondAndStaysThere) {
    for (int index = 2; index <= 12; ++index) unit().testErrors[index] = 2;
    unit().testErrors[1] = 2;

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,2", "ATX7", "at$a7,2"}));
    expectResults(" 140");
}

TEST_F(AutoConfig, WithoutTheLocalCoprocessorAtMost2400) {
    gLocalS09Flag = false;
    modem.setReg(9, 0);

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,8", "ATX7"}));
    expectResults(" 2400");
}

TEST_F(AutoConfig, LinesAfterUnsynchronisedReportsAreReadWhereTheyCome) {
    // The remote transmits at 10240 bit/s, which the local modem cannot follow: its link test and the
    // sweep's 10240 and 7680 bit/s reports carry the mark and the line after it.
    remoteSendsAt(11);
    unit().noSync = {11, 10};

    RunAutoConfiguration();

    EXPECT_EQ(sent(), kCleanRun);
    expectResults(" 15360");
    EXPECT_EQ(main().MSComm1->inBufferCount(), 0);
}

TEST_F(AutoConfig, RateCommandUnheardTwiceEndsWithNoResponse) {
    answers["at$a7,13"] = modemsim::reply::noResponseLine();

    RunAutoConfiguration();

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,13", "at$a7,13", "ATO"}));
    expectNoResponseBox();
    EXPECT_EQ(gBaudIndex[2], 4);  // never heard, never stored
}

// ---- a command that was not heard leaves no mark

struct UnknownLevelCase {
    const char* name;
    int agc;
};

class UnknownRemoteLevel : public AutoConfig, public ::testing::WithParamInterface<UnknownLevelCase> {};

// No status of the remote unit was read (the contact failed, or a new ID was set): its level is not known,
// so no level is derived from it, for the remote unit or for the local modem.
TEST_P(UnknownRemoteLevel, PowerIsLeftAsItIsAndTheResultsSaySo) {
    unit().agc = GetParam().agc;
    unit().regs[6] = 5;
    gPowerLevel[2] = 0;
    gRemotePower = 0;

    RunAutoConfiguration();

    EXPECT_EQ(sent(), kCleanRun);
    EXPECT_EQ(unit().regs[6], 5);
    EXPECT_EQ(modem.reg(6), 8);
    EXPECT_EQ(gPowerLevel[2], 0);
    EXPECT_EQ(gPowerLevel[1], 8);
    EXPECT_EQ(gLocalPower, 8);
    expectResults(" 15360");
    EXPECT_EQ(frmAutoConRes().Label4->caption(), "Full");
    EXPECT_EQ(frmAutoConRes().Label5->caption(), "not changed (level unknown)");
}

INSTANTIATE_TEST_SUITE_P(Gains, UnknownRemoteLevel,
                         ::testing::Values(UnknownLevelCase{"WeakSignal", 45},
                                           UnknownLevelCase{"MiddleSignal", 20},
                                           UnknownLevelCase{"StrongSignal", 5}),
                         testing_support::CaseName());

struct UnheardPowerCase {
    const char* name;
    int agcOnRepeat;  // the gain the repeated step's link test hears
    Lines commands;   // from the first power command to the sweep request
    int16_t levelAfter;
    const char* resultText;
};

class UnheardPowerCommand : public AutoConfig, public ::testing::WithParamInterface<UnheardPowerCase> {};

// A strong signal asks for two steps down; the remote unit misses that command the first time.
TEST_P(UnheardPowerCommand, RepeatStartsFromTheLevelTheRemoteHolds) {
    const UnheardPowerCase& c = GetParam();
    unit().agc = 5;
    unit().unheardPowerCommands = 1;
    onNth("ATX7", 2, [this, agc = c.agcOnRepeat] { unit().agc = agc; });

    RunAutoConfiguration();

    Lines expected{"ATS12=3", "ATX7"};
    expected.insert(expected.end(), c.commands.begin(), c.commands.end());
    expected.insert(expected.end(), {"at$a7,13", "ATX7"});
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(unit().regs[6], c.levelAfter);
    EXPECT_EQ(modem.reg(6), c.levelAfter);
    EXPECT_EQ(gPowerLevel[2], c.levelAfter);
    EXPECT_EQ(gRemotePower, c.levelAfter);
    EXPECT_EQ(gPowerLevel[1], c.levelAfter);
    EXPECT_EQ(main().UpDown3[1]->value(), c.levelAfter);
    EXPECT_EQ(main().UpDown3[0]->value(), c.levelAfter);
    expectResults(" 15360");
    EXPECT_EQ(frmAutoConRes().Label4->caption(), c.resultText);
    EXPECT_EQ(frmAutoConRes().Label5->caption(), c.resultText);
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, UnheardPowerCommand,
    ::testing::Values(
        UnheardPowerCase{"SameSignalSameCommand",
                         5,
                         {"AT$P7,6", "ATS12=3", "ATX7", "AT$P7,6", "ats6=6", "aty7"},
                         6,
                         "-6dB"},
        UnheardPowerCase{
            "MiddleSignalChangesNothing", 20, {"AT$P7,6", "ATS12=3", "ATX7", "aty7"}, 8, "Full"}),
    testing_support::CaseName());

class UnheardPowerCommandTwice : public AutoConfig {
  protected:
    // A strong signal asks for two steps down; the remote unit misses both power commands.
    void run() {
        unit().agc = 5;
        unit().unheardPowerCommands = 2;
        dialogs.expectModal("frmNoRemote", [](Form& f) { f.Hide(); });
        RunAutoConfiguration();
    }
    void expectBothLevelsKept() {
        EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "AT$P7,6", "ATS12=3", "ATX7", "AT$P7,6", "ATO"}));
        EXPECT_EQ(dialogs.modals(), (Lines{"frmNoRemote"}));
        EXPECT_EQ(unit().regs[6], 8);
        EXPECT_EQ(gPowerLevel[2], 8);
        EXPECT_EQ(gRemotePower, 8);
        EXPECT_EQ(gPowerLevel[1], 8);
        EXPECT_EQ(modem.reg(6), 8);
        EXPECT_EQ(main().UpDown3[1]->value(), 8);
        EXPECT_EQ(main().lblPower[1]->caption(), "FULL");
        EXPECT_EQ(main().UpDown3[0]->value(), 8);
        EXPECT_EQ(main().lblPower[0]->caption(), "FULL");
    }
};

TEST_F(UnheardPowerCommandTwice, LeavesBothLevels) {
    run();
    expectBothLevelsKept();
}

// The remote unit sends at 15360 bit/s, which the local modem cannot follow, while the panel shows 2400
// bit/s, edited and not set: the line after the unsynchronised report is not the power command's answer.
TEST_F(UnheardPowerCommandTwice, LeavesBothLevelsWhileThePanelShowsAnUnsetRate) {
    remoteSendsAt(12);
    unit().noSync = {12};
    remoteRateEdited(7);
    run();
    expectBothLevelsKept();
}

// The local level of this run is the one the next contact with the remote unit keeps.
TEST_F(AutoConfig, NextContactKeepsTheLocalLevelSet) {
    unit().agc = 5;
    RunAutoConfiguration();
    frmAutoConRes().Command1_Click();
    ASSERT_EQ(modem.reg(6), 6);
    const size_t before = sent().size();
    useRemote(9);
    main().UpDown1->setValue(9);

    main().cmdRemoteSet_Click();

    const Lines all = sent();
    const Lines contact(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(std::count(contact.begin(), contact.end(), "ATS6=8"), 0) << ::testing::PrintToString(contact);
    EXPECT_EQ(modem.reg(6), 6);
    EXPECT_EQ(gPowerLevel[1], 6);
    EXPECT_EQ(main().UpDown3[0]->value(), 6);
}

class UnsynchronisedVerification : public AutoConfig {
  protected:
    // The sweep hears 15360 bit/s clean; once the remote sends at it, the local modem cannot follow, so
    // the verification's report carries the mark and the line after it. The remote unit then misses the
    // lower rate's command `unheard` times.
    void run(int unheard) {
        onNth("at$a7,13", 1, [this] { unit().noSync = {12}; });
        onNth("at$a7,12", 1, [this, unheard] { unit().unheardCommands = unheard; });
        RunAutoConfiguration();
    }
};

TEST_F(UnsynchronisedVerification, LowerRateMissedOnceIsSentAgain) {
    run(1);

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7", "at$a7,12", "at$a7,12"}));
    expectResults(" 10240");
    EXPECT_EQ(gBaudIndex[2], 11);
    EXPECT_EQ(unit().regs[4], 12);
    EXPECT_EQ(main().MSComm1->inBufferCount(), 0);
}

TEST_F(UnsynchronisedVerification, LowerRateMissedTwiceEndsWithNoResponse) {
    run(2);

    EXPECT_EQ(sent(), (Lines{"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7", "at$a7,12", "at$a7,12", "ATO"}));
    expectNoResponseBox();
    EXPECT_EQ(gBaudIndex[2], 12);
    EXPECT_EQ(unit().regs[4], 13);
}

struct UnheardRateCase {
    const char* name;
    const char* command;  // the rate command the remote unit misses twice
    Lines commands;
    int16_t indexAfter;  // the rate the remote unit holds
    const char* rateText;
};

class UnheardRateCommand : public AutoConfig, public ::testing::WithParamInterface<UnheardRateCase> {};

TEST_P(UnheardRateCommand, PanelShowsTheRateTheRemoteHolds) {
    const UnheardRateCase& c = GetParam();
    onNth("at$a7,13", 1, [this] { unit().testErrors[12] = 4; });
    onNth(c.command, 1, [this] { unit().unheardCommands = 2; });

    RunAutoConfiguration();

    EXPECT_EQ(sent(), c.commands);
    expectNoResponseBox();
    EXPECT_EQ(gBaudIndex[2], c.indexAfter);
    EXPECT_EQ(unit().regs[4], c.indexAfter + 1);
    EXPECT_EQ(main().UpDown2[1]->value(), c.indexAfter);
    EXPECT_EQ(main().lblBaud[1]->caption(), c.rateText);
    EXPECT_EQ(main().lblBaud[1]->foreColor(), platform::kBlack);
    EXPECT_FALSE(gRemoteBaudDirty);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, UnheardRateCommand,
    ::testing::Values(
        UnheardRateCase{
            "ChosenRate", "at$a7,13", {"ATS12=3", "ATX7", "aty7", "at$a7,13", "at$a7,13", "ATO"}, 4, " 800"},
        UnheardRateCase{"RateOneDown",
                        "at$a7,12",
                        {"ATS12=3", "ATX7", "aty7", "at$a7,13", "ATX7", "at$a7,12", "at$a7,12", "ATO"},
                        12,
                        " 15360"}),
    testing_support::CaseName());

}  // namespace
}  // namespace operations_test
