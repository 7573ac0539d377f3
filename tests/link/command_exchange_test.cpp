// Sending commands and collecting replies: what comes back, when the waits return, what stays in the
// port for the next reader, and what is echoed into the terminal.
#include "link/command_exchange.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/frm_comm.h"
#include "link/register_image.h"
#include "link/shared_state.h"
#include "link_fixture.h"
#include "platform/dialogs.h"
#include "shell/frm_no_local.h"

namespace link_tests {
namespace {

using testing_support::ScriptedSerial;

// The exact text taken as the sign that no remote answered; only this spelling and case count, as
// the lower-case test below shows.
const std::string kPhrase = "Response Not Received";

// Adds a stopwatch on the virtual clock, so each wait's length can be checked against the seconds
// it was given.
class CommandExchange : public LinkFixture {
  protected:
    // Runs `wait` and tells how long it took on the program's clock.
    template <class F>
    double timed(F&& wait) {
        const double start = clock.monotonic();
        wait();
        return clock.monotonic() - start;
    }
    // One virtual-clock tick is the finest a wait can notice an arrival.
    static constexpr double kSlack = 0.02;
};

// The command goes out followed by a lone carriage return, with no line feed.
TEST_F(CommandExchange, SendCommandEndsTheLineWithCROnly) {
    auto& serial = openPort();
    SendCommand("ATS?");
    EXPECT_EQ(serial.written(), "ATS?\r");
}

// The wait ends once count + 1 characters are in. The ten at 0.3 s only equal the count of 10, so
// it goes on until the eleventh arrives at 0.8 s, well before the 2 s time-out. The reply comes
// back upper-cased.
TEST_F(CommandExchange, WaitForResponseWaitsForOneCharacterMoreThanAsked) {
    auto& serial = openPort();
    serial.arriveAt(0.3, "abcdefghij");
    serial.arriveAt(0.8, "k");
    std::string reply;
    EXPECT_NEAR(timed([&] { reply = WaitForResponse(2.0f, 10); }), 0.8, kSlack);
    EXPECT_EQ(reply, "ABCDEFGHIJK");
}

// With exactly count characters and never count + 1, the wait runs to its time-out and returns
// what it has.
TEST_F(CommandExchange, WaitForResponseWithFewerCharactersRunsTheFullTime) {
    auto& serial = openPort();
    serial.arriveAt(0.1, "ab");
    serial.arriveAt(0.4, "cdefghij");  // 10 characters for count 10 are not enough
    std::string reply;
    EXPECT_NEAR(timed([&] { reply = WaitForResponse(2.0f, 10); }), 2.0, kSlack);
    EXPECT_EQ(reply, "ABCDEFGHIJ");
}

// With the input length at 0, a read would take everything. The wait instead takes only count + 1
// = 11 characters, leaves the rest in the port for the next reader, and sets the input length back
// as it found it.
TEST_F(CommandExchange, WaitForResponseLeavesTheRestWaitingAndRestoresInputLen) {
    auto& serial = openPort();
    serial.setInputLen(0);
    serial.arriveAt(0.1, "s00=050 s01=001\r\n");
    EXPECT_EQ(WaitForResponse(2.0f, 10), "S00=050 S01");
    EXPECT_EQ(serial.inputLen(), 0);
    EXPECT_EQ(serial.input(), "=001\r\n");

    serial.setInputLen(4);
    serial.arriveAt(0.5, "OK\r\n");
    EXPECT_EQ(WaitForResponse(1.0f, 3), "OK\r\n");
    EXPECT_EQ(serial.inputLen(), 4);
}

// A reply in pieces: the piece that completes count + 1 characters gives only what is missing.
TEST_F(CommandExchange, WaitForResponseTakesNoMoreThanCountPlusOneFromPieces) {
    // Count 8 needs 9 characters. The first piece gives 5, so only 4 of the second piece's 7 are
    // taken and "jkl" stays in the port.
    auto& serial = openPort();
    serial.setInputLen(0);
    serial.arriveAt(0.1, "abcde");
    serial.arriveAt(0.3, "fghijkl");  // 12 characters for count 8
    EXPECT_EQ(WaitForResponse(2.0f, 8), "ABCDEFGHI");
    EXPECT_EQ(serial.inputLen(), 0);
    EXPECT_EQ(serial.input(), "jkl");
}

// The phrase and its line end make 23 characters, short of the 31 asked for, so the wait runs to 2
// s. Seeing the phrase, it waits one second more, ending at 3 s, and returns the text as it came,
// not upper-cased.
TEST_F(CommandExchange, NoRemotePhraseComesBackAfterTheExtraSecondUnchanged) {
    auto& serial = openPort();
    serial.arriveAt(0.2, kPhrase + "\r\n");
    std::string reply;
    EXPECT_NEAR(timed([&] { reply = WaitForResponse(2.0f, 30); }), 3.0, kSlack);
    EXPECT_EQ(reply, kPhrase + "\r\n");
    EXPECT_TRUE(IsNoRemoteReply(reply));
}

// Nothing comes by the 2 s time-out, then the phrase comes at 2.5 s. The extra second takes it,
// and the wait still lasts the full 3 s.
TEST_F(CommandExchange, NoRemotePhraseArrivingInTheExtraSecondIsTaken) {
    auto& serial = openPort();
    serial.arriveAt(2.5, kPhrase);
    std::string reply;
    EXPECT_NEAR(timed([&] { reply = WaitForResponse(2.0f, 30); }), 3.0, kSlack);
    EXPECT_EQ(reply, kPhrase);
}

// Lower-case words are not the phrase. There is no extra second, the wait ends at 2 s, and the
// reply is upper-cased like any other.
TEST_F(CommandExchange, TheSameWordsInAnotherCaseAreAnOrdinaryReply) {
    auto& serial = openPort();
    serial.arriveAt(0.2, "response not received");
    std::string reply;
    EXPECT_NEAR(timed([&] { reply = WaitForResponse(2.0f, 30); }), 2.0, kSlack);
    EXPECT_EQ(reply, "RESPONSE NOT RECEIVED");
    EXPECT_FALSE(IsNoRemoteReply(reply));
}

// Silence to the time-out brings the extra second. Text other than the phrase arriving in it is
// not returned, and the port's buffer is left empty.
TEST_F(CommandExchange, SilenceThenOtherTextGivesNothingAndTheTextIsLost) {
    auto& serial = openPort();
    serial.arriveAt(2.4, "OK\r\n");
    std::string reply = "unset";
    EXPECT_NEAR(timed([&] { reply = WaitForResponse(2.0f, 10); }), 3.0, kSlack);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(serial.inBufferCount(), 0);
}

// With gViewCommands on, each command is echoed with CR LF, then its reply. An empty reply shows
// as a bare CR LF, and a reply without a line end gets one added. A no-remote phrase appears
// twice.
TEST_F(CommandExchange, EchoOfCommandsAndReplies) {
    struct Case {
        std::string arrives;  // within the time-out
        std::string echoed;
    };
    const Case cases[] = {
        {"", "\r\n"},
        {"OK", "OK\r\n"},
        {"ok\r\n", "ok\r\n"},  // echoed as it came, returned upper-cased
        {kPhrase, kPhrase + "\r\n" + kPhrase + "\r\n"},
        {kPhrase + "\r\n", kPhrase + "\r\n" + kPhrase + "\r\n\r\n"},
    };
    auto& serial = openPort();
    gViewCommands = true;
    for (const auto& c : cases) {
        frmMain().txtTerminal->setText("before ");
        SendCommand("AT");
        // Arrivals are set from the current time, since each earlier case's wait has moved the
        // clock on. An empty arrival is left out so the wait times out on silence.
        if (!c.arrives.empty()) serial.arriveAt(clock.monotonic() + 0.1, c.arrives);
        WaitForResponse(1.0f, 40);
        EXPECT_EQ(terminal(), "before AT\r\n" + c.echoed) << c.arrives;
    }
}

// gViewCommands is not set here, so neither the command, its reply nor a later plain read adds to
// the terminal.
TEST_F(CommandExchange, NothingIsEchoedWhileTheViewIsOff) {
    auto& serial = openPort();
    frmMain().txtTerminal->setText("kept");
    SendCommand("AT");
    serial.arriveAt(0.1, "OK\r\n");
    WaitForResponse(1.0f, 10);
    serial.arriveAt(clock.monotonic() + 0.1, "noise");
    WaitAndReadPort(0.5f);
    EXPECT_EQ(terminal(), "kept");
}

// The read waits the whole 1.5 s although both pieces are in by 0.9 s. It then returns all of them
// as received, without upper-casing.
TEST_F(CommandExchange, WaitAndReadPortPausesThenTakesEverythingAsReceived) {
    auto& serial = openPort();
    serial.arriveAt(0.2, "0c-1f ");
    serial.arriveAt(0.9, "Ok\r\n");
    std::string text;
    EXPECT_NEAR(timed([&] { text = WaitAndReadPort(1.5f); }), 1.5, kSlack);
    EXPECT_EQ(text, "0c-1f Ok\r\n");

    // A pause of 0 returns at once with what is already there; a later read with nothing in the
    // port returns an empty string.
    serial.arriveAt(clock.monotonic(), "now");
    EXPECT_NEAR(timed([&] { text = WaitAndReadPort(0.0f); }), 0.0, kSlack);
    EXPECT_EQ(text, "now");
    EXPECT_EQ(WaitAndReadPort(0.2f), "");
}

// While the view is on, even an empty read is echoed as a bare CR LF.
TEST_F(CommandExchange, WaitAndReadPortEchoesEvenNothing) {
    openPort();
    gViewCommands = true;
    frmMain().txtTerminal->setText("");
    WaitAndReadPort(0.1f);
    EXPECT_EQ(terminal(), "\r\n");
}

// Asked for 7 characters, the read returns at 0.6 s when the second piece brings the count to 7.
// It takes exactly those and leaves the eighth in the port; no window opens because something
// arrived.
TEST_F(CommandExchange, ReadCharactersTakesExactlyTheCountAndLeavesTheRest) {
    auto& serial = openPort();
    gRemoteTimeout = 4.0f;
    serial.arriveAt(0.3, "=00123");
    serial.arriveAt(0.6, "4>");
    std::string text;
    EXPECT_NEAR(timed([&] { text = ReadCharacters(7); }), 0.6, kSlack);
    EXPECT_EQ(text, "=001234");
    EXPECT_EQ(serial.inputLen(), 0);
    EXPECT_EQ(serial.input(), ">");
    EXPECT_TRUE(dialogs.modals().empty());
}

// Only 3 of 5 characters ever come. The read gives up after gRemoteTimeout plus one second, 4 + 1
// = 5 s, and returns the partial text without a window.
TEST_F(CommandExchange, ReadCharactersReturnsWhatCameAfterTheRemoteTimeoutAndASecond) {
    auto& serial = openPort();
    gRemoteTimeout = 4.0f;
    serial.arriveAt(0.5, "abc");
    std::string text;
    const double took = timed([&] { text = ReadCharacters(5); });
    EXPECT_GE(took, 5.0);
    EXPECT_LT(took, 5.0 + kSlack);
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(dialogs.modals().empty());
}

// Total silence opens frmNoLocal, whose Exit button ends the program by throwing ProgramEnded.
// With gReleaseFormOpen set, the same silence returns an empty string and opens no second window.
TEST_F(CommandExchange, ReadCharactersOnSilenceOpensTheLostModemWindowUnlessTheReleaseWindowIsOpen) {
    openPort();
    gRemoteTimeout = 2.0f;
    dialogs.expectModal("frmNoLocal",
                        [](platform::Form& f) { dynamic_cast<FrmNoLocal&>(f).cmdExit_Click(); });
    EXPECT_THROW(ReadCharacters(5), platform::ProgramEnded);
    dialogs.verifyAllUsed();

    gReleaseFormOpen = true;
    EXPECT_EQ(ReadCharacters(5), "");
    EXPECT_EQ(dialogs.modals().size(), 1u);
}

// Sets another clock for the time of one test: one whose time of day is about to pass midnight.
class ClockSwap {
  public:
    // Installs `during` as the program's clock and keeps `after` to put back on destruction, so
    // the swap is undone even when a step throws.
    explicit ClockSwap(platform::Clock& during, platform::Clock& after) : after_(after) {
        platform::setClock(&during);
    }
    ~ClockSwap() { platform::setClock(&after_); }

  private:
    platform::Clock& after_;
};

TEST_F(CommandExchange, WaitsAcrossMidnightLastTheirTime) {
    auto& serial = openPort();
    // 86399 s is one second before the time of day wraps at 86400, so every wait below crosses
    // midnight.
    testing_support::VirtualClock nearMidnight(86399.0);
    ClockSwap swap(nearMidnight, clock);
    // A wait measured on the time of day would never end; fail instead of hanging.
    nearMidnight.at(30.0, [] { throw std::runtime_error("the wait did not end"); });

    std::string reply = "unset";
    const double t0 = nearMidnight.monotonic();
    // Nothing arrives, so the 2 s time-out plus the extra second gives 3 s.
    reply = WaitForResponse(2.0f, 10);
    EXPECT_NEAR(nearMidnight.monotonic() - t0, 3.0, kSlack);
    EXPECT_EQ(reply, "");

    const double t1 = nearMidnight.monotonic();
    DelaySeconds(2.0f);
    EXPECT_NEAR(nearMidnight.monotonic() - t1, 2.0, kSlack);

    serial.arriveAt(nearMidnight.monotonic() + 0.5, "OK");
    EXPECT_EQ(WaitAndReadPort(1.0f), "OK");
}

// The event due at 0.5 s must run inside the 1 s delay, so the delay keeps handling events rather
// than blocking.
TEST_F(CommandExchange, DelaySecondsKeepsWindowEventsRunning) {
    openPort();
    bool ran = false;
    clock.at(0.5, [&] { ran = true; });
    DelaySeconds(1.0f);
    EXPECT_TRUE(ran);
    EXPECT_GE(clock.monotonic(), 1.0);
}

TEST(HexToLong, ReadsAHexField) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // The cases show that spaces around the field are ignored and hex digits of either case are
    // read. Reading stops at the first non-hex character ("7x" gives 7), and empty or non-hex text
    // gives 0.
    const Case cases[] = {{" 4f ", 79}, {"1F", 31}, {"ff", 255}, {"00", 0}, {"", 0}, {"G1", 0}, {"7x", 7}};
    for (const auto& c : cases) EXPECT_EQ(HexToLong(c.text), c.value) << '"' << c.text << '"';
}

// S7 as a register dump's text gives it: a text garbled on the link reads as an S7 no modem holds (S7 runs
// from 7 to 140), and counts as the nearest end of that range, so that no wait sized by the time-out is
// shorter or longer than a unit can need.
TEST(RemoteTimeoutFromS7, HalfSecondsAndTheTurnAroundWithinTheRangeAModemHolds) {
    struct Case {
        const char* text;
        float seconds;
    };
    // The time-out is S7 half-seconds plus 2 s, with S7 held to 7..140. "010" gives 10 / 2 + 2 = 7
    // s. "000", "006" and "-99" count as 7, giving 5.5 s. "141", "999" and "1E9" count as 140,
    // giving 72 s.
    const Case cases[] = {{"999", 72.0f}, {"1E9", 72.0f}, {"-99", 5.5f},  {"000", 5.5f}, {"006", 5.5f},
                          {"007", 5.5f},  {"010", 7.0f},  {"140", 72.0f}, {"141", 72.0f}};
    for (const auto& c : cases) {
        ParseSRegisterDump(std::string("S06=008 S07=") + c.text + " S08=020");
        EXPECT_FLOAT_EQ(RemoteTimeoutFromS7(gRegValue[7]), c.seconds) << '"' << c.text << '"';
    }
}

class OpenPort : public CommandExchange {
  protected:
    // Resets the shared state and loads the main window, so its serial control exists before
    // OpenCommPort runs.
    OpenPort() {
        InitGlobals();
        port();
    }
};

// The stored " 3" replaces the 5 already in gCommPort. Speed index 1 maps to 19200 baud in the
// table, and no handshaking is set.
TEST_F(OpenPort, TheStoredPortWinsAndTheSpeedComesFromTheTable) {
    gCommPort = 5;  // as read from the settings file
    gPCBaudIndex = 1;
    settings.save("KestrovinPC", "Comms", "CommPort", " 3");
    OpenCommPort();
    const auto& serial = *serials.last();
    EXPECT_TRUE(serial.portOpen());
    EXPECT_TRUE(gPortOpen);
    EXPECT_EQ(gCommPort, 3);
    EXPECT_EQ(serial.commPort(), 3);
    EXPECT_EQ(serial.settings(), " 19200,N,8,1");
    EXPECT_EQ(serial.handshaking(), 0);
    EXPECT_TRUE(dialogs.boxes().empty());
}

// Opening an already open port closes it and opens it again on the newly stored number, giving two
// opens on the same control.
TEST_F(OpenPort, AnOpenPortIsClosedAndOpenedAgain) {
    settings.save("KestrovinPC", "Comms", "CommPort", " 2");
    OpenCommPort();
    settings.save("KestrovinPC", "Comms", "CommPort", " 4");
    OpenCommPort();
    EXPECT_EQ(serials.last()->opens(), 2);
    EXPECT_EQ(serials.last()->commPort(), 4);
    EXPECT_TRUE(gPortOpen);
}

TEST_F(OpenPort, FailuresAreReportedAndOfferThePortWindow) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        int16_t speedIndex;
        bool busy;
    };
    const Case cases[] = {
        {"no stored port", std::nullopt, 2, false},        {"stored port not a number", "COM1", 2, false},
        {"stored port beyond 16 bits", "70000", 2, false}, {"port 0", " 0", 2, false},
        {"speed index outside the table", " 1", 6, false}, {"port busy", " 1", 2, true},
    };
    // Each case gets its own dialog script and settings store, restored at its end, so nothing
    // from one case can satisfy the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedDialogs script;
        platform::setDialogs(&script);
        testing_support::MemorySettings store;
        platform::setSettingsStore(&store);
        if (c.stored) store.save("KestrovinPC", "Comms", "CommPort", *c.stored);
        gPCBaudIndex = c.speedIndex;
        gPortOpen = true;
        if (c.busy) serials.last()->failNextOpen();
        // Closed by its Close box: nothing changes.
        script.expectModal("frmComm", [](platform::Form& f) { f.Unload(platform::vbFormControlMenu); });

        OpenCommPort();

        EXPECT_FALSE(gPortOpen);
        EXPECT_FALSE(serials.last()->portOpen());
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].text, "Unable to Initialize PC Comm Port");
        EXPECT_EQ(script.boxes()[0].style, platform::vbExclamation);
        EXPECT_EQ(script.boxes()[0].title, "Kestrovin PC");
        script.verifyAllUsed();
        platform::setDialogs(&dialogs);
        platform::setSettingsStore(&settings);
    }
}

}  // namespace
}  // namespace link_tests
