// The one owner of the conversation with the modem: the escape only to a modem on line, "ATO" only to one in
// command mode and never from inside another exchange's wait, a window's exchange refused while another holds
// the modem, and what was asked for meanwhile carried out once the exchange has ended.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include "link/conversation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/comm_port.h"
#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "modem-sim/transcript.h"
#include "platform/program_end.h"
#include "shell/frm_exit.h"
#include "shell/frm_main.h"

namespace {

using modemsim::TranscriptEvent;
using Lines = std::vector<std::string>;

class Conversation : public testing_support::SimFixture {
  protected:
    Conversation() {
        linkAfterStartUp();
        modem.setOnLine(true);
        NoteModemMode(ModemMode::OnLine);
        gOnLine = true;
    }

    Lines commands() const { return modem.commandsSent(); }
};

TEST_F(Conversation, EachModeChangeGoesOutOnceWhateverTheCallsAskFor) {
    EnterCommandMode();
    EnterCommandMode();
    EXPECT_EQ(escapesSent(), 1);
    EXPECT_EQ(CurrentModemMode(), ModemMode::Command);
    EXPECT_FALSE(modem.onLine());
    GoOnline();
    GoOnline();
    EXPECT_EQ(commands(), Lines{"ATO"});
    EXPECT_TRUE(modem.onLine());
    EXPECT_TRUE(gOnLine);
    EXPECT_TRUE(commandLinesOnLine().empty());
}

// Before the program has settled the mode (a link set up without the start-up), both go out as always.
TEST_F(Conversation, AnUnknownModeSendsBoth) {
    NoteModemMode(ModemMode::Unknown);
    EnterCommandMode();
    EXPECT_EQ(escapesSent(), 1);
    NoteModemMode(ModemMode::Unknown);
    GoOnline();
    EXPECT_EQ(commands(), Lines{"ATO"});
}

TEST_F(Conversation, NoReturnOnLineFromInsideAnotherExchangesWait) {
    EnterCommandMode();
    {
        const WaitRunning someonesWait;
        GoOnline();
    }
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(modem.onLine());
    EXPECT_FALSE(gOnLine);
}

TEST_F(Conversation, NothingGoesToAClosedPort) {
    EnterCommandMode();
    CloseCommPortIfOpen();
    GoOnline();
    EXPECT_TRUE(commands().empty());
}

TEST_F(Conversation, AWindowsExchangeIsRefusedWhileAnotherHoldsTheModem) {
    int ran = 0;
    {
        const WaitRunning someonesWait;
        EXPECT_TRUE(ModemBusy());
        EXPECT_FALSE(TalkToModem([&] { ++ran; }));
    }
    EXPECT_FALSE(ModemBusy());
    // A window's exchange holds the modem to its end, its message boxes included.
    EXPECT_TRUE(TalkToModem([&] {
        ++ran;
        EXPECT_TRUE(ModemBusy());
        EXPECT_FALSE(TalkToModem([&] { ++ran; }));
    }));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(ModemBusy());
}

TEST_F(Conversation, WhatWasAskedForDuringAWaitRunsAfterTheExchangeInOrder) {
    std::vector<std::string> order;
    const auto wait = [&] {
        const WaitRunning waiting;
        EXPECT_TRUE(HoldWhileModemBusy([&] { order.push_back("cancel"); }));
        EXPECT_TRUE(HoldWhileModemBusy([&] { order.push_back("close"); }));
        order.push_back("waited");
    };
    EXPECT_TRUE(TalkToModem([&] {
        wait();
        // The exchange goes on after its wait: nothing held may cut in before its end.
        CarryOutHeldActions();
        order.push_back("exchange ends");
    }));
    EXPECT_EQ(order, (Lines{"waited", "exchange ends", "cancel", "close"}));
    // Asked for between exchanges: nothing to wait for.
    EXPECT_FALSE(HoldWhileModemBusy([] {}));
}

TEST_F(Conversation, AHeldCloseOfTheMainWindowRunsLastAndEndsTheProgram) {
    std::vector<std::string> order;
    gConfigTarget = 1;  // a modem is addressed: the exit warning comes first
    dialogs.expectModal("FrmExit", [&](platform::Form&) {
        order.push_back("exit warning");
        frmExit().cmdOK->click();
    });
    {
        const WaitRunning waiting;
        EXPECT_TRUE(HoldCloseDuringOperation());
        EXPECT_TRUE(HoldWhileModemBusy([&] { order.push_back("window closed"); }));
    }
    EXPECT_TRUE(CloseHeld());
    EXPECT_THROW(GoOnline(), platform::ProgramEnded);
    EXPECT_EQ(order, (Lines{"window closed", "exit warning"}));
}

// A hold between waits: the modem is busy while any is on, what was asked for meanwhile runs when the last
// is given back, and a holder's own next step is told apart from someone else's.
TEST_F(Conversation, AHoldKeepsTheModemUntilItsHolderGivesItBack) {
    const char download = 0;
    const char window = 0;
    std::vector<std::string> order;
    TakeModemHold(&download, "a test");
    TakeModemHold(&download, "a test");  // taken twice, still one hold
    EXPECT_TRUE(ModemBusy());
    EXPECT_TRUE(ModemHoldOn());
    EXPECT_FALSE(TalkToModem([&] { order.push_back("exchange"); }));
    EXPECT_TRUE(HoldWhileModemBusy([&] { order.push_back("cancel"); }));
    EXPECT_TRUE(HeldActionsPending());
    EXPECT_FALSE(ModemBusyBesides(&download));
    EXPECT_TRUE(ModemBusyBesides(&window));

    TakeModemHold(&window, "a test");
    EXPECT_TRUE(ModemBusyBesides(&download));
    GiveBackModemHold(&window);
    GiveBackModemHold(&window);  // given back twice: the download's hold stays
    EXPECT_TRUE(ModemHoldOn());
    EXPECT_TRUE(order.empty());
    {
        const WaitRunning someonesWait;
        EXPECT_TRUE(ModemBusyBesides(&download));
    }
    GiveBackModemHold(&download);
    EXPECT_FALSE(ModemBusy());
    EXPECT_FALSE(HeldActionsPending());
    EXPECT_EQ(order, Lines{"cancel"});
}

// The end of the run drops a hold without carrying out what it held: the close unloads every window itself.
TEST_F(Conversation, ADroppedHoldCarriesOutNothing) {
    const char download = 0;
    int ran = 0;
    TakeModemHold(&download, "a test");
    EXPECT_TRUE(HoldWhileModemBusy([&] { ++ran; }));
    DropModemHold(&download);
    EXPECT_FALSE(ModemHoldOn());
    EXPECT_EQ(ran, 0);
}

// A hold does not keep the main window's close waiting: the close ends a download (which may run for hours)
// and the time window itself.
TEST_F(Conversation, AHoldDoesNotKeepTheMainWindowsCloseWaiting) {
    const char download = 0;
    gConfigTarget = 0;  // no exit warning
    frmMain();
    TakeModemHold(&download, "a test");
    EXPECT_FALSE(HoldCloseDuringOperation());
    {
        const WaitRunning waiting;
        EXPECT_TRUE(HoldCloseDuringOperation());
    }
    EXPECT_THROW(CarryOutHeldActions(), platform::ProgramEnded);
    EXPECT_FALSE(frmMainLoaded());
}

}  // namespace

namespace {

// A window left in command mode beside a hold (a notice waiting for its OK) returns nothing on line: the
// holder does, at its end. The holder's own step does go on line.
TEST_F(Conversation, GoingOnLineIsTheHoldersOwnWhileAHoldIsOn) {
    EnterCommandMode();
    const char download = 0;
    TakeModemHold(&download, "the datalogger download");
    GoOnline();
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(gOnLine);
    {
        const HolderStep itsOwnStep(&download);
        GoOnline();
    }
    EXPECT_EQ(commands(), Lines{"ATO"});
    EXPECT_TRUE(gOnLine);
    GiveBackModemHold(&download);
}

// An action held again on its way waits for the next end: the end that carries it out does not come round
// to it again (it would for ever when the modem stays busy for it but not for the loop).
TEST_F(Conversation, AnEndCarriesOutOnlyWhatWasHeldWhenItCame) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        const WaitRunning someonesWait;
        if (runs < 5) HoldWhileModemBusy(again);
    };
    {
        const WaitRunning someonesWait;
        HoldWhileModemBusy(again);
    }
    CarryOutHeldActions();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(HeldActionsPending());
    CarryOutHeldActions();
    EXPECT_EQ(runs, 2);
}

// Why the modem is busy, as a window shows it, and a word to the windows each time that changes.
TEST_F(Conversation, WindowsAreToldWhenTheModemIsTakenAndLetGo) {
    std::vector<std::string> told;
    const ModemAvailabilityWatch watch([&] { told.push_back(ModemBusyReason()); });
    EXPECT_EQ(ModemBusyReason(), "");
    {
        const WaitRunning someonesWait;
        EXPECT_EQ(ModemBusyReason(), "The modem is busy with another operation.");
    }
    TalkToModem([] {});
    const char download = 0;
    TakeModemHold(&download, "the datalogger download");
    {
        const WaitRunning insideTheHold;  // the hold says more than the wait
    }
    GiveBackModemHold(&download);
    EXPECT_EQ(told, (Lines{"The modem is busy with another operation.", "",
                           "The modem is busy with another operation.", "",
                           "The modem is busy with the datalogger download.", ""}));
}

// A command line goes out from an exchange, a holder's step or the run's own steps; one sent by a handler
// that window events reached inside a wait speaks for nobody, and is noted.
TEST_F(Conversation, ACommandNobodySpokeForIsNoted) {
    TalkToModem([] { SendCommand("ATV"); });
    const char download = 0;
    {
        const HolderStep step(&download);
        SendCommand("ATI");
    }
    EXPECT_TRUE(StrayCommands().empty());
    TalkToModem([this] {
        // The exchange's own wait: a button pressed now reaches SendCommand from inside it.
        clock.after(0.1, [] { SendCommand("ATS?"); });
        DelaySeconds(0.5f);
    });
    SendCommand("AT&W");
    EXPECT_EQ(StrayCommands(), (Lines{"ATS?", "AT&W"}));
}

// The escape is noted as a command line is: one that a handler reached inside another exchange's wait sends
// speaks for nobody.
TEST_F(Conversation, AnEscapeNobodySpokeForIsNoted) {
    TalkToModem([] {
        EnterCommandMode();
        GoOnline();
    });
    EXPECT_TRUE(StrayCommands().empty());
    TalkToModem([this] {
        clock.after(0.1, [] { EnterCommandMode(); });
        DelaySeconds(0.5f);
    });
    EXPECT_EQ(escapesSent(), 2);
    EXPECT_EQ(StrayCommands(), Lines{"+++"});
}

}  // namespace
