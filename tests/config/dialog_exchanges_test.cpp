// The register dialog and the serial and band windows it opens, while one of them talks to the modem: a
// close, a Cancel or another button never cuts into the running exchange, and the windows the dialog opened
// close with it.
// The simulated modem first: its header must not meet Qt's keyword macros.
// clang-format off
#include "../shell/started_program.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "config/frm_adv_config.h"
#include "config/frm_config.h"
#include "config/frm_pc_config.h"
#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/conversation.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"

namespace {

using modemsim::TranscriptEvent;
using shell_testing::Lines;

class DialogExchanges : public shell_testing::StartedProgram {
  protected:
    DialogExchanges() { start(); }

    long count(const Lines& lines, const std::string& line) const {
        return std::count(lines.begin(), lines.end(), line);
    }
    long lostLocalWindows() const {
        return std::count(dialogs.modals().begin(), dialogs.modals().end(), "frmNoLocal");
    }

    // The predeployment dialog (every button on), its band window open with another band chosen.
    void chooseAnotherBand() {
        frmMain().mnuPredeployModem->trigger();
        ASSERT_TRUE(frmConfigLoaded());
        frmConfig().cmdAdvanced->click();
        ASSERT_TRUE(frmAdvConfigLoaded());
        frmAdvConfig().optFreq->option(gFreqBand == 2 ? 3 : 2)->click();
        before = mark();
    }
    // The band window's SET, with `during` pressed half a second into it (inside its first wait).
    void setBandWith(std::function<void()> during) {
        clock.after(0.5, std::move(during));
        frmAdvConfig().cmdSet->click();
    }

    size_t before = 0;
};

TEST_F(DialogExchanges, ClosingTheDialogDuringABandSetWaitsForTheSetToStoreTheBand) {
    chooseAnotherBand();
    setBandWith([] { frmConfig().close(); });
    const Lines sent = sentSince(before);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].rfind("ATS24*", 0), 0u);
    EXPECT_EQ(Lines(sent.begin() + 1, sent.end()), (Lines{"AT&W", "ATES", "ATO"}));
    EXPECT_TRUE(commandLinesOnLine().empty());
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(frmAdvConfigLoaded());
    EXPECT_EQ(lostLocalWindows(), 0);
    EXPECT_TRUE(gOnLine);
}

// The buttons are off meanwhile; their handlers, called all the same, do nothing either.
TEST_F(DialogExchanges, ButtonsOfTheDialogDoNothingDuringABandSet) {
    chooseAnotherBand();
    setBandWith([] {
        frmConfig().cmdReset_Click();  // would ask, and then reset the modem under the band's commands
        frmConfig().cmdSet_Click();
        frmConfig().cmdSerial_Click();
    });
    const Lines sent = sentSince(before);
    EXPECT_EQ(count(sent, "AT&F"), 0);
    EXPECT_EQ(Lines(sent.begin() + 1, sent.end()), (Lines{"AT&W", "ATES"}));
    EXPECT_FALSE(frmPCConfigLoaded());
    EXPECT_TRUE(frmConfigLoaded());
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(CommPort().portOpen());
}

TEST_F(DialogExchanges, ClosingTheDialogDuringALiveSerialSetWaitsForTheSetToStoreIt) {
    frmMain().mnuPredeployModem->trigger();
    frmConfig().cmdSerial->click();
    ASSERT_TRUE(frmPCConfigLoaded());
    frmPCConfig().optHand->option(gRegValue[11] == 1 ? 0 : 1)->click();  // another handshaking, same speed
    before = mark();
    clock.after(0.3, [] { frmConfig().close(); });
    frmPCConfig().cmdSet->click();
    const Lines sent = sentSince(before);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0].rfind("ATS11=", 0), 0u);
    EXPECT_EQ(sent.back(), "ATO");
    EXPECT_EQ(sent[sent.size() - 2], "AT&W");
    EXPECT_TRUE(commandLinesOnLine().empty());
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(frmPCConfigLoaded());
    EXPECT_EQ(lostLocalWindows(), 0);
}

// While another operation keeps the modem, the dialog's buttons that talk to it are off and a line says why;
// Cancel stays on, as the close waits for that operation. Free again, each is as the dialog's mode has it.
struct KeptCase {
    const char* name;
    QAction* FrmMain::*menuItem;
    std::vector<std::string> offInThisMode;
    // Runs `during` while another operation keeps the modem.
    void (*keep)(testing_support::VirtualClock& clock, const std::function<void()>& during);
    const char* reason;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

void HoldForDownload(testing_support::VirtualClock&, const std::function<void()>& during) {
    const int download = 0;
    TakeModemHold(&download, "the datalogger download");
    during();
    GiveBackModemHold(&download);
}

void SetAnotherBand(testing_support::VirtualClock& clock, const std::function<void()>& during) {
    frmConfig().cmdAdvanced->click();
    frmAdvConfig().optFreq->option(gFreqBand == 2 ? 3 : 2)->click();
    clock.after(0.5, during);  // inside the band SET's first wait
    frmAdvConfig().cmdSet->click();
}

class KeptByAnother : public DialogExchanges, public ::testing::WithParamInterface<KeptCase> {
  protected:
    static std::vector<QPushButton*> modemButtons() {
        FrmConfig& d = frmConfig();
        return {d.cmdSet, d.cmdSerial, d.cmdAdvanced, d.cmdReset};
    }
};

TEST_P(KeptByAnother, TheDialogsModemButtonsAreOffWithTheReasonAndDoNothing) {
    const KeptCase& c = GetParam();
    (frmMain().*c.menuItem)->trigger();
    ASSERT_TRUE(frmConfigLoaded());
    bool kept = false;
    c.keep(clock, [&] {
        kept = true;
        FrmConfig& d = frmConfig();
        for (QPushButton* b : modemButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(d.cmdCancel->isEnabled());
        EXPECT_EQ(d.lblModemBusy->caption(), c.reason);
        const size_t lines = mark();
        const size_t boxes = dialogs.boxes().size();
        const bool bandWindow = frmAdvConfigLoaded();
        d.cmdSet_Click();
        d.cmdReset_Click();
        d.cmdSerial_Click();
        d.cmdAdvanced_Click();
        EXPECT_EQ(sentSince(lines), Lines{});
        EXPECT_EQ(dialogs.boxes().size(), boxes);
        EXPECT_FALSE(frmPCConfigLoaded());
        EXPECT_EQ(frmAdvConfigLoaded(), bandWindow);
    });
    ASSERT_TRUE(kept);
    ASSERT_TRUE(frmConfigLoaded());
    for (QPushButton* b : modemButtons()) {
        const std::string name = b->objectName().toStdString();
        const bool offByMode =
            std::find(c.offInThisMode.begin(), c.offInThisMode.end(), name) != c.offInThisMode.end();
        EXPECT_EQ(b->isEnabled(), !offByMode) << name;
    }
    EXPECT_EQ(frmConfig().lblModemBusy->caption(), "");
}

INSTANTIATE_TEST_SUITE_P(Modem, KeptByAnother,
                         ::testing::Values(KeptCase{"DownloadHoldBesideTheLocalDialog",
                                                    &FrmMain::mnuConfigLocal,
                                                    {"cmdSerial", "cmdReset"},
                                                    HoldForDownload,
                                                    "The modem is busy with the datalogger download."},
                                           KeptCase{"DownloadHoldBesideTheRemoteDialog",
                                                    &FrmMain::mnuConfigRemote,
                                                    {"cmdAdvanced", "cmdReset"},
                                                    HoldForDownload,
                                                    "The modem is busy with the datalogger download."},
                                           KeptCase{"BandSetFromThePredeploymentDialog",
                                                    &FrmMain::mnuPredeployModem,
                                                    {},
                                                    SetAnotherBand,
                                                    "The modem is busy with another operation."}),
                         testing_support::CaseName());

// The serial and band windows the user reaches beside a download: while its hold keeps the modem their SET
// is off, a line says why and the SET's handler, called all the same, sends nothing; free again, it is on.
struct WindowCase {
    const char* name;
    void (*open)();  // the window open, a change chosen
    QPushButton* (*set)();
    platform::Label* (*reasonLine)();
    void (*setClick)();
    bool (*loaded)();
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowBesideAHold : public DialogExchanges, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowBesideAHold, ItsSetIsOffWithTheReasonAndSendsNothing) {
    const WindowCase& c = GetParam();
    c.open();
    ASSERT_TRUE(c.loaded());
    const int download = 0;
    TakeModemHold(&download, "the datalogger download");
    EXPECT_FALSE(c.set()->isEnabled());
    EXPECT_EQ(c.reasonLine()->caption(), "The modem is busy with the datalogger download.");
    before = mark();
    c.setClick();
    EXPECT_EQ(sentSince(before), Lines{});
    EXPECT_TRUE(c.loaded());
    GiveBackModemHold(&download);
    EXPECT_TRUE(c.set()->isEnabled());
    EXPECT_EQ(c.reasonLine()->caption(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowBesideAHold,
    ::testing::Values(WindowCase{"LiveSerialWindow",
                                 [] {
                                     frmMain().mnuConfigPCComm->trigger();
                                     frmPCConfig().optHand->option(gRegValue[11] == 1 ? 0 : 1)->click();
                                 },
                                 [] { return frmPCConfig().cmdSet; },
                                 [] { return frmPCConfig().lblModemBusy; },
                                 [] { frmPCConfig().cmdSet_Click(); }, frmPCConfigLoaded},
                      WindowCase{"BandWindow",
                                 [] {
                                     frmMain().mnuPredeployModem->trigger();
                                     frmConfig().cmdAdvanced->click();
                                     frmAdvConfig().optFreq->option(gFreqBand == 2 ? 3 : 2)->click();
                                 },
                                 [] { return frmAdvConfig().cmdSet; },
                                 [] { return frmAdvConfig().lblModemBusy; },
                                 [] { frmAdvConfig().cmdSet_Click(); }, frmAdvConfigLoaded}),
    testing_support::CaseName());

// From the remote dialog the serial window only edits the dialog's copy: a hold of the modem leaves its CLOSE
// on, and the choice goes into the copy all the same.
TEST_F(DialogExchanges, TheEditOnlySerialWindowIsNotKeptByAHold) {
    frmMain().mnuConfigRemote->trigger();
    ASSERT_TRUE(frmConfigLoaded());
    const int16_t hand = gRegValue[11] == 1 ? 0 : 1;
    bool shown = false;
    dialogs.expectModal("frmPCConfig", [&](platform::Form&) {
        shown = true;
        FrmPCConfig& w = frmPCConfig();
        const int download = 0;
        TakeModemHold(&download, "the datalogger download");
        EXPECT_TRUE(w.cmdSet->isEnabled());
        EXPECT_EQ(w.lblModemBusy->caption(), "");
        w.optHand->option(hand)->click();
        before = mark();
        w.cmdSet_Click();
        EXPECT_EQ(gRegNew[11], hand);
        EXPECT_EQ(sentSince(before), Lines{});
        GiveBackModemHold(&download);
    });
    frmConfig().cmdSerial->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frmPCConfigLoaded());
}

// The dialog's own Set and Factory Reset keep the modem for the dialog: no line says it is busy.
TEST_F(DialogExchanges, ItsOwnExchangesShowNoBusyLine) {
    struct Case {
        const char* what;
        QAction* FrmMain::*menuItem;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"Set", &FrmMain::mnuConfigLocal,
         [] {
             frmConfig().UpDown5->setValue(frmConfig().UpDown5->value() == 0 ? 1 : 0);
             frmConfig().cmdSet->click();
         }},
        {"Factory Reset", &FrmMain::mnuPredeployModem,
         [this] {
             dialogs.answerBox(platform::vbOK);
             dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK_Click(); });
             frmConfig().cmdReset->click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (frmMain().*c.menuItem)->trigger();
        std::string line = "not read";
        clock.after(0.3, [&line] {  // inside the exchange's wait
            if (frmConfigLoaded() && AnyWaitRunning()) line = frmConfig().lblModemBusy->caption();
        });
        c.press();
        EXPECT_EQ(line, "");
        EXPECT_FALSE(frmConfigLoaded());
    }
}

// The dialog and its windows stand open in command mode, but another window's exchange (the release
// window's Send beside them) may end on line meanwhile: their SETs take the modem back first.
struct AfterOnLineCase {
    const char* name;
    void (*prepare)();  // the window open, a change chosen
    void (*set)();
    const char* firstCommand;
};

void PrintTo(const AfterOnLineCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterOnLine : public DialogExchanges, public ::testing::WithParamInterface<AfterOnLineCase> {};

TEST_P(AfterOnLine, ASetFindsTheModemOnLineAndEscapesFirst) {
    const AfterOnLineCase& c = GetParam();
    c.prepare();
    GoOnline();
    ASSERT_TRUE(modem.onLine());
    const int escapes = escapesSent();
    before = mark();
    c.set();
    EXPECT_EQ(escapesSent(), escapes + 1);
    const Lines sent = sentSince(before);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].rfind(c.firstCommand, 0), 0u) << sent[0];
    EXPECT_TRUE(commandLinesOnLine().empty());
    EXPECT_EQ(lostLocalWindows(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AfterOnLine,
    ::testing::Values(AfterOnLineCase{"RegisterDialogSet",
                                      [] {
                                          frmMain().mnuConfigLocal->trigger();
                                          frmConfig().UpDown5->setValue(
                                              frmConfig().UpDown5->value() == 0 ? 1 : 0);
                                      },
                                      [] { frmConfig().cmdSet->click(); }, "ATS2="},
                      AfterOnLineCase{"BandSet",
                                      [] {
                                          frmMain().mnuPredeployModem->trigger();
                                          frmConfig().cmdAdvanced->click();
                                          frmAdvConfig().optFreq->option(gFreqBand == 2 ? 3 : 2)->click();
                                      },
                                      [] { frmAdvConfig().cmdSet->click(); }, "ATS24*"},
                      AfterOnLineCase{"LiveSerialSet",
                                      [] {
                                          frmMain().mnuConfigPCComm->trigger();
                                          frmPCConfig().optHand->option(gRegValue[11] == 1 ? 0 : 1)->click();
                                      },
                                      [] { frmPCConfig().cmdSet->click(); }, "ATS11="}),
    testing_support::CaseName());

// The serial window opened from the predeployment dialog belongs to it: Cancel on the dialog closes both and
// returns the modem on line once.
TEST_F(DialogExchanges, TheSerialWindowClosesWithItsDialog) {
    frmMain().mnuPredeployModem->trigger();
    ASSERT_TRUE(frmConfigLoaded());
    frmConfig().cmdSerial->click();
    ASSERT_TRUE(frmPCConfigLoaded());
    before = mark();
    frmConfig().cmdCancel->click();
    EXPECT_FALSE(frmConfigLoaded());
    EXPECT_FALSE(frmPCConfigLoaded());
    EXPECT_EQ(sentSince(before), Lines{"ATO"});
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(commandLinesOnLine().empty());
}

// The end of a run with the serial window open: the restore leaves the modem in command mode and the port
// closes after it; the window's unload sends nothing.
TEST_F(DialogExchanges, TheEndOfTheRunLeavesTheModemInCommandMode) {
    frmMain().mnuConfigPCComm->trigger();
    ASSERT_TRUE(frmPCConfigLoaded());
    before = mark();
    dialogs.expectModal("FrmExit", [](platform::Form&) { frmExit().cmdOK->click(); });
    frmMain().Unload(platform::vbFormControlMenu);
    const Lines sent = sentSince(before);
    EXPECT_EQ(count(sent, "ATO"), 0);
    EXPECT_FALSE(modem.onLine());
    expectEndedInOrder();
}

}  // namespace
