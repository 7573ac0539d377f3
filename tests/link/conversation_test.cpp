// The one owner of the conversation with the modem: the escape only to a modem on line, "ATO" only to one in
// command mode and never from inside another exchange's wait, a window's exchange refused while another holds
// the modem, and what was asked for meanwhile carried out once the exchange has ended.
// clang-format off
#include "sim_fixture.h"
// clang-format on

#include "link/conversation.h"

#include <gtest/gtest.h>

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

}  // namespace
