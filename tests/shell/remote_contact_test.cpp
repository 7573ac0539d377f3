// Contacting the remote unit on the simulated modem: the command lines sent, the waits, what the type and
// status replies leave behind, and the retries and searches of the window that a silent unit opens.
// The simulated modem first: its header must not meet Qt's keyword macros.
#include "shell/remote_contact.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/register_image.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "shell/frm_main.h"
#include "shell/frm_no_local.h"
#include "shell/frm_remote.h"
#include "sim_fixture.h"

namespace {

using platform::Form;
using Lines = std::vector<std::string>;

// The local modem prepared as the start-up leaves it: port open, command mode, its registers in the
// image, pointed at unit 7 at full power.
class RemoteContact : public testing_support::SimFixture {
  protected:
    // The image is filled from the simulated modem's own register dump, so gRegValue and gRegText
    // hold what that modem holds; the local address is then read back from S18 of that image.
    RemoteContact() {
        InitGlobals();
        OpenCommPort();
        ParseSRegisterDump(modemsim::reply::registerDump(modem.registers()));
        gLocalAddress = gRegValue[18];
        // The current and new IDs are equal, so a contact that changes nothing writes no ATS14
        // line, as the first test shows.
        gRemoteId = gNewRemoteId = 7;
        // All three power values equal the modem's S6, so an unchanged power writes no ATS6 line
        // either; tests set gNewPower to force that write.
        gPowerLevel[1] = gNewPower = gLocalPower = static_cast<int16_t>(modem.reg(6));
        gRemoteTimeout = 7.0f;
        // Only commands registered through answer() get a canned reply; any other command gets
        // std::nullopt, which leaves the reply to the simulated unit.
        modem.onCommand([this](const std::string& c) -> std::optional<std::string> {
            const auto it = answers_.find(c);
            if (it == answers_.end()) return std::nullopt;
            return it->second;
        });
    }
    // Each modal a test announced with expectModal must have opened, so a window that never
    // appeared fails the test here.
    ~RemoteContact() override { dialogs.verifyAllUsed(); }

    Lines sent() const { return modem.commandsSent(); }
    // When the program sent `line` (the first time).
    double sentAt(const std::string& line) const {
        // Scans the transcript for the first line the host sent with exactly this text; the time
        // is the simulator's clock, so differences measure the program's waits.
        for (const auto& e : modem.transcript().events())
            if (e.kind == modemsim::TranscriptEvent::Kind::HostLine && e.text == line) return e.time;
        // Returning -1 after recording the failure lets the caller's arithmetic go on without a
        // crash.
        ADD_FAILURE() << line << " never sent";
        return -1;
    }
    // From now on the local modem answers `command` with `text` in place of the unit.
    void answer(const std::string& command, const std::string& text) { answers_[command] = text; }
    // The state a successful contact leaves: unit found, its registers read, not local-only, and
    // the modem back on line.
    void expectOnLineWithRemote() {
        EXPECT_TRUE(gRemoteFound);
        EXPECT_TRUE(gRemoteRegsValid);
        EXPECT_FALSE(gLocalOnly);
        EXPECT_TRUE(gOnLine);
        EXPECT_EQ(frmMain().StatusBar1->panel(2), "ON LINE");
    }

  private:
    // Keyed by the exact command line, so a second answer() for the same command replaces the
    // first.
    std::map<std::string, std::string> answers_;
};

// With ID and power unchanged, the contact is only the type query, the status query and the return
// on line.
TEST_F(RemoteContact, UnchangedIdAndPowerAskTheUnitAtOnce) {
    DetectRemoteModem();
    EXPECT_EQ(sent(), (Lines{"ATEC7:ER44", "ATEC7,EQ", "ATO"}));
    expectOnLineWithRemote();
}

// A new power alone still writes S14 with the unchanged ID before S6, then stores both with AT&W.
TEST_F(RemoteContact, NewPowerOnlyStillWritesTheUnchangedIdFirst) {
    gNewPower = 5;
    DetectRemoteModem();
    EXPECT_EQ(sent(), (Lines{"ATS14=7", "ATS6=5", "AT&W", "ATEC7:ER44", "ATEC7,EQ", "ATO"}));
    EXPECT_EQ(modem.reg(6), 5);
    EXPECT_EQ(gPowerLevel[1], 5);
    EXPECT_EQ(frmMain().UpDown3[0]->value(), 5);
    EXPECT_EQ(frmMain().lblPower[0]->foreColor(), platform::kBlack);
    // The level the modem holds: the power SET compares against it.
    EXPECT_EQ(gLocalPower, 5);
}

// The new ID goes into S14 before any query names unit 17; the unchanged power 8 is written with
// it.
TEST_F(RemoteContact, NewIdIsStoredInTheLocalModemBeforeTheUnitIsAsked) {
    modem.addRemote(17);
    gNewRemoteId = 17;
    DetectRemoteModem();
    EXPECT_EQ(sent(), (Lines{"ATS14=17", "ATS6=8", "AT&W", "ATEC17:ER44", "ATEC17,EQ", "ATO"}));
    EXPECT_EQ(modem.reg(14), 17);
    EXPECT_EQ(gRemoteId, 17);
    EXPECT_EQ(frmMain().UpDown1->value(), 17);
    expectOnLineWithRemote();
}

// Each case either sets the unit's S44 or makes the local modem answer the type query with a
// malformed reply.
TEST_F(RemoteContact, TypeDecidesReleaseCommandsAndBatteryThreshold) {
    struct Case {
        const char* what;
        std::optional<int> s44;            // the unit's register 44
        std::optional<std::string> reply;  // or this reply to the type query
        bool release, burnWire, menus;
        float lowBatt;
        bool box;
    };
    const std::vector<Case> cases = {
        {"plain modem", 0, {}, false, false, false, 16.0f, false},
        {"release", 1, {}, true, false, true, 17.5f, false},
        {"burn-wire release", 2, {}, false, true, true, 17.5f, false},
        {"unknown type", 7, {}, false, false, false, 17.5f, true},
        {"no tag", {}, "ER44 00002\r\n", false, false, false, 17.5f, true},
        {"no number after the tag", {}, "SREG0044:ABCDE\r\n", false, false, false, 17.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Register 44 and answers persist from case to case, so the two reply cases come last: an
        // earlier answer would shadow S44 for every case after it.
        if (c.s44) modem.remote(7).regs[44] = *c.s44;
        if (c.reply) answer("ATEC7:ER44", *c.reply);
        // Both flags start as the negation of c.release, so a value left over from the previous
        // case cannot pass the release check.
        gRemoteIsRelease = gRemoteIsBurnRelease = !c.release;
        // Boxes from earlier cases stay in the list; counting first lets each case check only the
        // box it caused.
        const size_t boxesBefore = dialogs.boxes().size();
        DetectRemoteModem();
        EXPECT_EQ(gRemoteIsRelease, c.release);
        EXPECT_EQ(gRemoteIsBurnRelease, c.burnWire);
        EXPECT_EQ(frmMain().mnuAccCommSndReleaseCmd->isEnabled(), c.menus);
        EXPECT_EQ(frmMain().mnuAccCommChkReleaseStatus->isEnabled(), c.menus);
        EXPECT_EQ(gRemoteLowBatt, c.lowBatt);
        ASSERT_EQ(dialogs.boxes().size(), boxesBefore + (c.box ? 1 : 0));
        if (c.box) {
            EXPECT_EQ(dialogs.boxes().back().text, "Unable to determine modem type");
            EXPECT_EQ(dialogs.boxes().back().style, platform::vbExclamation);
            EXPECT_EQ(dialogs.boxes().back().title, "Error");
        }
        expectOnLineWithRemote();  // contact goes on whatever the type
        // Back to command mode, the state the next DetectRemoteModem expects, as the fixture
        // leaves it.
        EnterCommandMode();
    }
}

TEST_F(RemoteContact, S7TenGivesSevenSecondsAndATwelveSecondTypeWait) {
    ASSERT_EQ(gRegText[7].str(), "010");
    // Zeroed first, so the 7.0 checked below comes from the detection and not from the fixture.
    gRemoteTimeout = 0;
    DetectRemoteModem();
    EXPECT_FLOAT_EQ(gRemoteTimeout, 7.0f);
    // The type reply is short of 126 characters: the wait runs its full time before the status query.
    EXPECT_NEAR(sentAt("ATEC7,EQ") - sentAt("ATEC7:ER44"), 12.0, 0.05);
}

// The reply starts with a valid tag for type 0 and is padded with X to exactly 126 characters;
// that length ends the wait, so the status query follows within a second instead of after 12.
TEST_F(RemoteContact, TypeReplyOf126CharactersEndsTheWaitAtOnce) {
    std::string reply = "SREG0044:00000";
    reply.resize(126, 'X');
    answer("ATEC7:ER44", reply);
    DetectRemoteModem();
    EXPECT_LT(sentAt("ATEC7,EQ") - sentAt("ATEC7:ER44"), 1.0);
}

// gRemoteFound is cleared first so the check below shows detection did not set it; after the
// silent type query no status query is sent, and OK in the window chooses local-only mode.
TEST_F(RemoteContact, SilentUnitOpensTheRemoteWindowAndAsksNoStatus) {
    modem.remote(7).silent = true;
    gRemoteFound = false;
    dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK->click(); });
    DetectRemoteModem();
    EXPECT_EQ(sent(), (Lines{"ATEC7:ER44"}));
    EXPECT_FALSE(gRemoteFound);
    EXPECT_TRUE(gLocalOnly);
}

// The local modem is silent while S14 is written; choosing Exit in frmNoLocal ends the program
// with ProgramEnded, and the new ID 17 is never stored.
TEST_F(RemoteContact, SilentLocalModemWhileWritingTheIdEndsTheProgram) {
    modem.options.silent = true;
    gNewRemoteId = 17;
    dialogs.expectModal("frmNoLocal", [](Form&) { frmNoLocal().cmdExit_Click(); });
    EXPECT_THROW(DetectRemoteModem(), platform::ProgramEnded);
    EXPECT_EQ(gRemoteId, 7);
}

TEST_F(RemoteContact, ContactAfterLocalOnlyModeGivesTheRemoteFunctionsBack) {
    modem.remote(7).silent = true;
    dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK->click(); });
    DetectRemoteModem();
    ASSERT_TRUE(gLocalOnly);
    FrmMain& m = frmMain();
    EXPECT_FALSE(m.mnuDiagRemoteBatt->isEnabled());

    // Local-only: the mode switches leave the modem and the window alone.
    const size_t lines = sent().size();
    // In local-only mode both switches send nothing; the status bar shows LOCAL COMMAND and the
    // input stays disabled.
    EnterCommandMode();
    GoOnline();
    EXPECT_EQ(sent().size(), lines);
    EXPECT_EQ(m.StatusBar1->panel(2), "LOCAL COMMAND");
    EXPECT_FALSE(m.txtInput->isEnabled());

    // With the unit answering again, a new detection ends on line and enables every remote menu
    // and the input.
    modem.remote(7).silent = false;
    DetectRemoteModem();
    EXPECT_EQ(sent().back(), "ATO");
    expectOnLineWithRemote();
    for (QAction* a : {m.mnuFile, m.mnuAccousticComm, m.mnuConfigRemote, m.mnuDatalogger, m.mnuDiagRemoteBatt,
                       m.mnuTransfer})
        EXPECT_TRUE(a->isEnabled()) << platform::toBytes(a->text());
    EXPECT_TRUE(m.txtInput->isEnabled());
}

// --- the search

class Search : public RemoteContact {
  protected:
    // Unit 7, the ID the local modem holds, no longer exists; only unit 17 can answer the search.
    Search() {
        modem.removeRemote(7);
        modem.addRemote(17);
    }
};

// The search line AT$S255 comes first; its reply gives ID 17, and the contact then runs as for a
// new ID.
TEST_F(Search, ContactsTheUnitThatAnsweredAndStoresItsId) {
    SearchRemoteId();
    EXPECT_EQ(sent(), (Lines{"AT$S255", "ATS14=17", "ATS6=8", "AT&W", "ATEC17:ER44", "ATEC17,EQ", "ATO"}));
    EXPECT_EQ(modem.reg(14), 17);
    EXPECT_EQ(gRemoteId, 17);
    expectOnLineWithRemote();
}

TEST_F(Search, AnIdThatCannotBeTrustedCountsAsNoAnswer) {
    std::string withoutId = modemsim::reply::registerDump(modem.remote(17).regs);
    // Cuts the eight characters that start at S18= out of the unit's dump, so the reply carries no
    // ID.
    withoutId.erase(withoutId.find("S18="), 8);
    modemsim::Registers idTooLarge = modem.remote(17).regs;
    idTooLarge[18] = 150;
    // Without S18 in the unit's dump, the image would still hold the local modem's own ID, 001.
    for (const std::string& dump : {withoutId, modemsim::reply::registerDump(idTooLarge)}) {
        // Reloads the image from the local modem before each dump, so the previous iteration's
        // reply cannot leave its S18 behind.
        ParseSRegisterDump(modemsim::reply::registerDump(modem.registers()));
        answer("AT$S255", dump);
        dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdOK->click(); });
        SearchRemoteId();
        // Nothing follows the search line: no S14 write, S14 and gNewRemoteId stay 7, and the
        // window opens again and is closed with OK.
        EXPECT_EQ(sent().back(), "AT$S255");
        EXPECT_EQ(modem.reg(14), 7);
        EXPECT_EQ(gNewRemoteId, 7);
    }
}

// --- retries from the remote window

class RemoteWindow : public RemoteContact {
  protected:
    // Unit 7 is silent and unit 17 answers, so the first contact fails, opens frmRemote, and a
    // retry or search can reach 17.
    RemoteWindow() {
        modem.remote(7).silent = true;
        modem.addRemote(17);
    }
    // Chooses ID and power in the window, then presses RETRY.
    static void retry(int id, int powerStep) {
        FrmRemote& f = frmRemote();
        f.UpDown1->setValue(id);
        f.UpDown2->setValue(powerStep);
        f.cmdSet->click();
    }
};

TEST_F(RemoteWindow, RetryWritesTheChosenIdAndPowerAndContactsTheUnit) {
    dialogs.expectModal("frmRemote", [](Form&) { retry(17, 4); });
    DetectRemoteModem();
    EXPECT_EQ(sent(), (Lines{"ATEC7:ER44", "ATS14=17", "ATS6=5", "AT&W", "ATEC17:ER44", "ATEC17,EQ", "ATO"}));
    EXPECT_EQ(gRemoteId, 17);
    EXPECT_EQ(gPowerLevel[1], 5);
    EXPECT_EQ(modem.reg(6), 5);
    expectOnLineWithRemote();
}

// Every showing presses RETRY with the window's own values; depth counts how many showings run
// inside each other at once.
TEST_F(RemoteWindow, RetriesDoNotNestOneInsideTheOther) {
    int depth = 0;
    int deepest = 0;
    int shown = 0;
    dialogs.onEveryModal("frmRemote", [&](Form&) {
        ++shown;
        deepest = std::max(deepest, ++depth);
        // From the fourth showing on, unit 7 answers, so the retry pressed there succeeds and no
        // fifth window opens.
        if (shown == 4) modem.remote(7).silent = false;
        frmRemote().cmdSet->click();
        --depth;
    });
    DetectRemoteModem();
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(deepest, 2);
    const Lines lines = sent();
    // Five type queries: the first detection plus one per showing; at most two showings ever ran
    // inside each other.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ATEC7:ER44"), 5);
    expectOnLineWithRemote();
}

TEST_F(RemoteWindow, RetryAfterCancellingLocalOnlyContactsTheUnit) {
    dialogs.expectModal("frmRemote", [this](Form&) {
        // The queued Cancel answers the box that OK opens; local-only mode is still set, and RETRY
        // from the same window must then undo it.
        dialogs.answerBox(platform::vbCancel);
        frmRemote().cmdOK->click();
        ASSERT_TRUE(gLocalOnly);
        retry(17, 7);
    });
    DetectRemoteModem();
    EXPECT_EQ(sent().back(), "ATO");
    EXPECT_EQ(gRemoteId, 17);
    EXPECT_TRUE(frmMain().txtInput->isEnabled());
    expectOnLineWithRemote();
}

TEST_F(RemoteWindow, SearchFindsTheUnitInRange) {
    // SEARCH in the window runs the search and the contact with unit 17, and the window is
    // unloaded afterwards.
    dialogs.expectModal("frmRemote", [](Form&) { frmRemote().cmdSearch->click(); });
    DetectRemoteModem();
    const Lines contact = {"ATS14=17", "ATS6=8", "AT&W", "ATEC17:ER44", "ATEC17,EQ", "ATO"};
    Lines expected = {"ATEC7:ER44", "AT$S255"};
    expected.insert(expected.end(), contact.begin(), contact.end());
    EXPECT_EQ(sent(), expected);
    EXPECT_FALSE(frmRemoteLoaded());
    expectOnLineWithRemote();
}

}  // namespace
