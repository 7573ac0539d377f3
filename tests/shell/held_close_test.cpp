// Closing the main window while an operation or the start-up waits for the modem: the close is held until
// the link is back on line, then runs its normal path (exit warning, restore, settings file, port closed),
// and the program ends there without the interrupted operation touching the closed port.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "config/frm_config.h"
#include "link/command_exchange.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/program_end.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"
#include "shell/frm_no_remote.h"
#include "shell/frm_remote.h"
#include "shell/frm_retry.h"

namespace {

using platform::Form;
using shell_testing::Lines;

class HeldClose : public shell_testing::StartedProgram {
  protected:
    // The user's Close box, `delay` seconds from now (inside whatever wait runs then).
    void closeAfter(double delay) {
        clock.after(delay, [this] {
            ++closesAsked_;
            frmMain().close();
        });
    }
    void answerWarning(bool ok) {
        dialogs.expectModal("FrmExit",
                            [ok](Form&) { (ok ? frmExit().cmdOK : frmExit().cmdCancel)->click(); });
    }
    int closesAsked() const { return closesAsked_; }
    size_t warningsShown() const {
        return static_cast<size_t>(std::count(dialogs.modals().begin(), dialogs.modals().end(), "FrmExit"));
    }

  private:
    int closesAsked_ = 0;
};

// --- the operations of the main window

struct OperationCase {
    const char* name;
    void (FrmMain::*handler)();
    double closeAt;       // seconds after the operation starts
    Lines beforeRestore;  // what the operation still sent before the close ran
    bool silentRemote;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldCloseInOperation : public HeldClose, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(HeldCloseInOperation, WaitsForTheLinkThenEndsThroughTheNormalPath) {
    const OperationCase& c = GetParam();
    start();
    if (c.silentRemote) {
        modem.remote(7).silent = true;
        dialogs.expectModal("frmNoRemote", [](Form&) { frmNoRemote().cmdOK_Click(); });
    }
    answerWarning(true);
    closeAfter(c.closeAt);
    const size_t before = mark();
    EXPECT_THROW((frmMain().*c.handler)(), platform::ProgramEnded);

    EXPECT_EQ(closesAsked(), 1);
    EXPECT_EQ(warningsShown(), 1u);
    Lines expected = c.beforeRestore;
    for (const char* line : {"ATS13=003", "ATS11=000", "AT&W"}) expected.push_back(line);
    EXPECT_EQ(sentSince(before), expected);
    expectEndedInOrder();
}

INSTANTIATE_TEST_SUITE_P(
    Waits, HeldCloseInOperation,
    ::testing::Values(
        OperationCase{"GetRangeInTheReplyWait", &FrmMain::mnuAccCommRange_Click, 1.5, {"ATR7", "ATO"}, false},
        OperationCase{"GetRangeInTheEscape", &FrmMain::mnuAccCommRange_Click, 0.5, {"ATR7", "ATO"}, false},
        OperationCase{"StatusInTheReplyWait",
                      &FrmMain::mnuAccCommStatus_Click,
                      1.5,
                      {"ATEC7,EQ", "AT$BN7", "ATO"},
                      false},
        OperationCase{
            "LocalBatteryInTheFixedRead", &FrmMain::mnuDiagLocalBatt_Click, 1.2, {"ATV", "ATO"}, false},
        OperationCase{"BreakInItsPause", &FrmMain::mnuAccCommQTVSend_Click, 0.15, {}, false},
        OperationCase{"RangeWithASilentRemote", &FrmMain::mnuAccCommRange_Click, 2.0, {"ATR7", "ATO"}, true},
        // The noise test runs until stopped: a held close stops it, so the close can follow.
        OperationCase{
            "NoiseTestWhileSampling", &FrmMain::mnuDiagNoise_Click, 3.5, {"ATT2", "ATT1", "ATO"}, false},
        OperationCase{"NoiseTestInTheEscape", &FrmMain::mnuDiagNoise_Click, 0.5, {"ATO"}, false},
        // The ping window is not shown once the close waits: ping mode is left at once.
        OperationCase{"PingTestEnteringPingMode", &FrmMain::mnuDiagPing_Click, 1.5, {"ATT4", "ATO"}, false}),
    shell_testing::CaseName());

// The version read that ends at its deadline (a modem sending on without its prompt): a close held
// meanwhile runs once the link is back on line after the box.
TEST_F(HeldClose, VersionReadEndingAtItsDeadlineCarriesOutTheClose) {
    start();
    modem.onCommand([](const std::string& line) -> std::optional<std::string> {
        if (line == "ATI") return "\r\n Modem Software Version 5.2" + std::string(1500, '~');
        return std::nullopt;
    });
    modem.options.chunkBytes = 1;
    modem.options.chunkGap = 0.01;  // fifteen seconds of characters
    answerWarning(true);
    closeAfter(5.0);
    const size_t before = mark();
    EXPECT_THROW(frmMain().mnuDiagVersion_Click(), platform::ProgramEnded);

    EXPECT_EQ(dialogs.boxTexts(), Lines{"The modem's version could not be read."});
    EXPECT_EQ(closesAsked(), 1);
    EXPECT_EQ(warningsShown(), 1u);
    const Lines sent = sentSince(before);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(Lines(sent.begin(), sent.begin() + 2), (Lines{"ATI", "ATO"}));
    expectEndedInOrder();
}

TEST_F(HeldClose, CancelInTheWarningLetsTheOperationFinishAndTheProgramRun) {
    start();
    answerWarning(false);
    closeAfter(1.5);
    const size_t before = mark();
    frmMain().mnuAccCommRange_Click();

    // The warning's Cancel opens the predeployment configuration on the registers it reads.
    EXPECT_EQ(sentSince(before), (Lines{"ATR7", "ATO", "ATS?"}));
    EXPECT_EQ(dialogs.boxTexts(), Lines{"Range to Remote Modem 7 = 500.0 m"});
    EXPECT_TRUE(frmMainLoaded());
    ASSERT_TRUE(frmConfigLoaded());
    EXPECT_EQ(gConfigTarget, 3);
    EXPECT_FALSE(configFileWritten());
    frmConfig().cmdCancel_Click();
    EXPECT_TRUE(gOnLine);

    // The held close is used up: the next close is an ordinary one.
    answerWarning(true);
    frmMain().close();
    expectEndedInOrder();
}

TEST_F(HeldClose, TheBreakEndsBeforeTheClose) {
    start();
    answerWarning(true);
    closeAfter(0.1);
    EXPECT_THROW(frmMain().mnuAccCommQTVSend_Click(), platform::ProgramEnded);
    const auto breaks = modem.transcript().breaks();
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_FALSE(breaks[1].second);
    expectEndedInOrder();
}

// The noise test lets window events run between its sample waits too: a close there is held like any
// other, so the stream ends before the restore goes out.
TEST_F(HeldClose, NoiseTestBetweenItsSampleWaits) {
    start();
    answerWarning(true);
    bool closed = false;
    const auto closeOnce = [&] {
        if (std::exchange(closed, true)) return;
        frmMain().close();
    };
    const double started = clock.monotonic();
    clock.onEachDoEvents([&] {
        if (gNoiseTestOn && clock.monotonic() > started + 2.5 && !AnyWaitRunning()) closeOnce();
    });
    clock.after(6.0, [&] { closeOnce(); });  // no moment outside a wait: the close comes inside one
    const size_t before = mark();
    EXPECT_THROW(frmMain().mnuDiagNoise_Click(), platform::ProgramEnded);
    clock.onEachDoEvents({});

    EXPECT_EQ(sentSince(before), (Lines{"ATT2", "ATT1", "ATO", "ATS13=003", "ATS11=000", "AT&W"}));
    EXPECT_EQ(warningsShown(), 1u);
    expectEndedInOrder();
}

// A close held during the register dialog's Set waits for the Set's end, not for the return on line of
// the contact inside it: the Set still keeps the verbose level chosen for the end of the run, which the
// close's restore then writes.
TEST_F(HeldClose, DuringALocalSetThatContactsANewUnitRunsWhenTheSetHasEnded) {
    start();
    modem.addRemote(9);
    frmMain().mnuConfigLocal_Click();
    FrmConfig& dialog = frmConfig();
    dialog.UpDown11->setValue(9);  // S14: the partner
    dialog.cboS13->setListIndex(4);
    emit dialog.cboS13->activated(4);
    answerWarning(true);
    closeAfter(0.3);  // inside the write's wait
    const size_t before = mark();
    EXPECT_THROW(dialog.cmdSet_Click(), platform::ProgramEnded);

    EXPECT_EQ(closesAsked(), 1);
    const Lines sent = sentSince(before);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(Lines(sent.end() - 3, sent.end()), (Lines{"ATS13=004", "ATS11=000", "AT&W"}));
    EXPECT_EQ(gRemoteId, 9);
    expectEndedInOrder();
}

// --- the start-up

TEST_F(HeldClose, DuringTheStartUpRunsOnceTheModemIsOnLine) {
    answerIdWindow();
    answerWarning(true);
    closeAfter(3.5);  // the main window shows at 3 s; the local modem is being prepared
    EXPECT_THROW(StartProgram(), platform::ProgramEnded);

    const Lines sent = modem.commandsSent();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(Lines(sent.end() - 4, sent.end()), (Lines{"ATO", "ATS13=003", "ATS11=000", "AT&W"}));
    EXPECT_EQ(warningsShown(), 1u);
    expectEndedInOrder();
}

TEST_F(HeldClose, DuringTheStartUpWithASilentRemoteRunsWhenTheUserGoesOnWithoutIt) {
    modem.remote(7).silent = true;
    answerIdWindow();
    dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK_Click(); });
    answerWarning(true);
    closeAfter(3.5);
    EXPECT_THROW(StartProgram(), platform::ProgramEnded);
    EXPECT_EQ(warningsShown(), 1u);
    expectEndedInOrder();
}

TEST_F(HeldClose, BeforeAnyModemWasFoundRunsWhenTheStartUpEndsAndSendsNothingBack) {
    modem.options.silent = true;
    dialogs.expectModal("frmRetry", [](Form&) { frmRetry().cmdDemo_Click(); });
    closeAfter(3.2);
    const size_t eventsBefore = modem.transcript().events().size();
    EXPECT_THROW(StartProgram(), platform::ProgramEnded);
    EXPECT_EQ(warningsShown(), 0u);  // nothing addressed yet
    EXPECT_GT(modem.transcript().events().size(), eventsBefore);
    expectEndedInOrder();
}

}  // namespace
