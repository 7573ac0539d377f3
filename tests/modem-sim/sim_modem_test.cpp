// The simulated modem's behaviour on the line: modes and the escape, echo, timing of remote replies against
// the acoustic time-out, faults, and the transcript.
#include <gtest/gtest.h>

#include "modem-sim/replies.h"
#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::ReplyFault;
using Kind = modemsim::TranscriptEvent::Kind;

class Modes : public SimLine {
  protected:
    Modes() {
        modem.addRemote(7);
        // Every Modes test starts on line with unit 7 as the addressed unit.
        modem.setOnLine(true);
    }
};

TEST_F(Modes, EscapeNeedsItsGuardTimeOrACarriageReturn) {
    modem.hostWrite("+++");
    // At 0.4 s the 0.5 s guard time has not run out, so the modem stays on line and sends nothing.
    EXPECT_EQ(after(0.4), "");
    EXPECT_TRUE(modem.onLine());
    EXPECT_EQ(after(0.2), "OK\r\n");  // guard 0.5 s, then the reply delay
    EXPECT_FALSE(modem.onLine());

    modem.setOnLine(true);
    // A CR right after "+++" leaves on-line mode at once, with no guard time.
    modem.hostWrite("+++\r");  // direct command mode's escape
    EXPECT_FALSE(modem.onLine());
    EXPECT_EQ(after(0.1), "OK\r\n");
    EXPECT_EQ(exchange("ATV"), "BATT=24.4V XMIT=24.1V\r\n");
}

TEST_F(Modes, PlusesInsideTheGuardTimeAreData) {
    modem.hostWrite("+++");
    // The "a" comes 0.2 s after the pluses, inside the guard time, so all four characters go to
    // the unit as data.
    after(0.2);
    modem.hostWrite("a");
    EXPECT_EQ(after(1.0), "");
    EXPECT_TRUE(modem.onLine());
    // "++++x" is not an escape either, because it is followed by more data.
    modem.hostWrite("++b++++x");
    EXPECT_EQ(modem.remote(7).received, "+++a++b++++x");
}

TEST_F(Modes, WithASilenceRequiredBeforeItAnEscapeRightAfterDataIsData) {
    modem.options.escapeSilenceBefore = 1.0;
    modem.hostWrite("file");
    // Only 0.9 s after the data, short of the 1.0 s silence, so this "+++\r" is sent on as data.
    after(0.9);
    modem.hostWrite("+++\r");
    EXPECT_TRUE(modem.onLine());
    // 1.1 s without data after the last "+++\r" meets the silence rule.
    after(1.1);
    modem.hostWrite("+++\r");
    EXPECT_FALSE(modem.onLine());
    EXPECT_EQ(after(0.1), "OK\r\n");
    EXPECT_EQ(modem.remote(7).received, "file+++\r");
    // Only data counts: back on line, an escape may follow at once.
    EXPECT_EQ(exchange("ATO"), "CONNECT\r\n");
    modem.hostWrite("+++\r");
    EXPECT_FALSE(modem.onLine());
}

TEST_F(Modes, OnLineTextGoesToTheAddressedUnitOnly) {
    modem.addRemote(8);
    modem.hostWrite("hello\r\n");
    // exchange adds the CR, making this the immediate "+++\r" escape.
    exchange("+++", 1.0);
    // Changing S14 to 8 switches the addressed unit, so text sent after ATO goes only to unit 8.
    EXPECT_EQ(exchange("ATS14=8"), "OK\r\n");
    EXPECT_EQ(exchange("ATO"), "CONNECT\r\n");
    modem.hostWrite("AT\r");  // on line a command line is data
    EXPECT_EQ(after(1.0), "");
    EXPECT_EQ(modem.remote(7).received, "hello\r\n");
    EXPECT_EQ(modem.remote(8).received, "AT\r");
}

TEST_F(Modes, EchoRepeatsEachCharacterBeforeTheReply) {
    modem.setOnLine(false);
    modem.setEcho(true);
    modem.hostWrite("+++");
    EXPECT_EQ(after(0.1), "+++");  // the start-up's 0.1 s read sees the echo
    EXPECT_EQ(exchange("AT"), "AT\rOK\r\n");
    // Switching echo off: the line is still echoed, what follows is not.
    EXPECT_EQ(exchange("ATS3=2", 2.0), "ATS3=2\rOK\r\n");
    EXPECT_EQ(exchange("AT"), "OK\r\n");
}

class RemoteTiming : public SimLine {
  protected:
    RemoteTiming() { modem.addRemote(7).rangeMetres = 750; }
    // Seconds from the command's CR to its answer (beyond the CR LF that starts a remote exchange), looked
    // at in 10 ms steps; all that came goes to `heard`.
    double replyTime(const std::string& command) {
        // Times start when the CR is written; the loop moves the clock in 10 ms steps, so times
        // are exact to 0.01 s.
        modem.hostWrite(command + "\r");
        const double sent = t;
        heard.clear();
        while (t < sent + 60) {
            heard += after(0.01);
            // The first two characters are the CR LF that opens the exchange; anything beyond them
            // is the answer.
            if (heard.size() > 2) return t - sent;
        }
        // -1 when nothing beyond the CR LF arrives within 60 simulated seconds.
        return -1;
    }
    // The program's time-out for a remote reply: S7 half-seconds and 2 s.
    double programTimeout() const { return modem.reg(7) * 0.5 + 2.0; }

    std::string heard;
};

TEST_F(RemoteTiming, UnitAnswersAfterTheRoundTripWithinTheAcousticTimeOut) {
    // 3.5 s in the units and 1 s there and back for 750 m, before S7 = 10 half-seconds run out.
    EXPECT_NEAR(replyTime("ATEC7,EQ"), 4.5, 0.011);
    EXPECT_LT(4.5, modem.reg(7) * 0.5);
}

TEST_F(RemoteTiming, SilentAbsentOrOutOfRangeUnitsBringNoResponseAtTheAcousticTimeOut) {
    struct Case {
        const char* what;
        int s7;
        std::function<void(modemsim::RemoteUnit&)> make;
        int id;
    };
    const Case cases[] = {
        {"silent", 10, [](modemsim::RemoteUnit& u) { u.silent = true; }, 7},
        {"absent", 10, [](modemsim::RemoteUnit&) {}, 9},
        {"no such ID", 10, [](modemsim::RemoteUnit&) {}, 99999999},
        {"out of range", 10, [](modemsim::RemoteUnit& u) { u.rangeMetres = 1200; }, 7},
        {"longer S7", 20, [](modemsim::RemoteUnit& u) { u.silent = true; }, 7},
    };
    for (const auto& c : cases) {
        // Each case sets unit 7 to 750 m and then applies its own change.
        modemsim::RemoteUnit& unit = modem.addRemote(7);
        unit.rangeMetres = 750;
        c.make(unit);
        EXPECT_EQ(exchange("ATS7=" + std::to_string(c.s7)), "OK\r\n");
        const double at = replyTime("ATR" + std::to_string(c.id));
        // With S7 at 10 the no-response line comes at 5 s, and at 10 s with S7 at 20; both are
        // before the program's time-outs of 7 s and 12 s.
        EXPECT_NEAR(at, c.s7 * 0.5, 0.011) << c.what;
        EXPECT_LT(at, programTimeout()) << c.what;
        EXPECT_EQ(heard, modemsim::reply::noResponse()) << c.what;
    }
}

TEST_F(RemoteTiming, ExchangeStartsWithCrLfAtOnceAndFaultsHitTheAnswer) {
    modem.failNextReply(ReplyFault::Dropped);
    modem.hostWrite("ATEC7,EQ\r");
    // A dropped answer still starts with CR LF; only the answer is lost, and the modem then takes
    // commands as usual.
    EXPECT_EQ(after(0.05), "\r\n");
    EXPECT_EQ(after(10.0), "");
    EXPECT_EQ(exchange("AT"), "OK\r\n");
}

TEST_F(RemoteTiming, FarUnitWithinALongerS7IsHeard) {
    // 3000 m is four times 750 m, giving 4 s round trip plus 3.5 s; S7 = 20 gives 10 s, where the
    // default 10 would give only 5 s.
    modem.remote(7).rangeMetres = 3000;  // 7.5 s
    exchange("ATS7=20");
    EXPECT_NEAR(replyTime("ATEC7,EQ"), 7.5, 0.011);
}

TEST_F(RemoteTiming, SearchIsAnsweredByTheNearestUnitInRange) {
    modem.remote(7).silent = true;
    modem.addRemote(17).rangeMetres = 300;
    modem.addRemote(23).rangeMetres = 100;
    // Of the two units that answer, 23 at 100 m is the nearest and its ID fills S18; at 500 m it
    // loses to 17 at 300 m.
    EXPECT_EQ(field(exchange("AT$S255", 5.0), "S18=", 3), "023");
    modem.remote(23).rangeMetres = 500;
    EXPECT_EQ(field(exchange("AT$S255", 5.0), "S18=", 3), "017");
    modem.remote(17).silent = true;
    modem.remote(23).silent = true;
    // With every unit silent the search gives the no-response line.
    EXPECT_EQ(exchange("AT$S255", 5.0), modemsim::reply::noResponse());
}

TEST_F(RemoteTiming, LocalRepliesComeWithinTheirDelay) {
    EXPECT_NEAR(replyTime("AT"), modem.options.replyDelay, 0.011);
}

class Faults : public SimLine {
  protected:
    Faults() { modem.addRemote(7); }
};

TEST_F(Faults, SilentLocalModemSendsNothingAtAll) {
    modem.options.silent = true;
    modem.setEcho(true);
    // A silent local modem sends no echo and no replies, yet the commands are still recorded.
    EXPECT_EQ(exchange("AT", 2.0), "");
    EXPECT_EQ(exchange("ATEC7,EQ", 10.0), "");
    EXPECT_EQ(modem.commandsSent(), (std::vector<std::string>{"AT", "ATEC7,EQ"}));
}

TEST_F(Faults, OneShotFaultsHitOnlyTheNextReply) {
    modem.failNextReply(ReplyFault::Dropped);
    EXPECT_EQ(exchange("AT", 2.0), "");
    EXPECT_EQ(exchange("AT"), "OK\r\n");

    modem.failNextReply(ReplyFault::Garbled);
    const std::string garbled = exchange("ATS51?");
    // A garbled reply keeps the original's length but differs from it, and the next reply is
    // normal again.
    EXPECT_EQ(garbled.size(), std::string("S51=008\r\n").size());
    EXPECT_NE(garbled, "S51=008\r\n");
    EXPECT_EQ(exchange("ATS51?"), "S51=008\r\n");

    modem.failNextReply(ReplyFault::Late);
    // A late reply sends nothing within 2.9 s and arrives before 3.1 s.
    EXPECT_EQ(exchange("AT", 2.9), "");
    EXPECT_EQ(after(0.2), "OK\r\n");

    modem.failNextReply(ReplyFault::Chunked);
    modem.hostWrite("ATS51?\r");
    // The chunked reply comes three characters at a time with gaps between pieces.
    EXPECT_EQ(after(0.03), "S51");
    EXPECT_EQ(after(0.05), "=00");
    EXPECT_EQ(after(1.0), "8\r\n");
}

TEST_F(Faults, ChunkingSplitsRemoteDataToo) {
    modem.options.chunkBytes = 4;
    modem.options.chunkGap = 0.2;
    const std::string packet = modemsim::reply::bareDataPacket("hello");
    // The two packets start 0.1 s on, then come 4 bytes per 0.2 s gap, so packet boundaries do not
    // match chunk boundaries.
    modem.sendFromRemote(packet + packet, 0.1);
    EXPECT_EQ(after(0.1), "DATA");
    EXPECT_EQ(after(0.2), "(5):");
    EXPECT_EQ(after(5.0), "hello<EOP>DATA(5):hello<EOP>");
}

TEST_F(Faults, GarbledStatusRepliesFailTheirCheckThenRecover) {
    // The count of garbled status replies goes down with each use: one FAIL, then PASS.
    modem.remote(7).garbledStatusReplies = 1;
    EXPECT_EQ(field(exchange("ATEC7,EQ", 5.0), "CRC:", 4), "FAIL");
    EXPECT_EQ(field(exchange("ATEC7,EQ", 5.0), "CRC:", 4), "PASS");
}

TEST_F(Faults, BytesAtAnotherSpeedAreLostBothWays) {
    modem.setHostSpeed(19200);
    // Bytes at 19200 bit/s are lost while the modem runs at 9600, so AT gets no answer.
    EXPECT_EQ(exchange("AT", 1.0), "");
    modem.setHostSpeed(9600);
    EXPECT_EQ(exchange("ATS3=3"), "OK\r\n");
    EXPECT_EQ(exchange("AT&W"), "OK\r\n");
    // The reply to ATES comes at the new speed, so the host, still at 9600, gets nothing.
    modem.hostWrite("ATES\r");  // takes up the stored serial word: 19200 bit/s from now
    EXPECT_EQ(after(1.0), "");
    modem.setHostSpeed(19200);
    EXPECT_EQ(exchange("AT"), "OK\r\n");
}

TEST_F(Faults, WhatComesWhileThePortIsClosedIsLost) {
    modem.hostWrite("ATEC7,EQ\r");
    // The reply falls due while the port is closed and is lost; it is not kept for later.
    modem.portClosed();
    after(10.0);
    modem.portOpened();
    EXPECT_EQ(after(1.0), "");
    EXPECT_EQ(exchange("AT"), "OK\r\n");
}

TEST_F(Faults, HookAnswersCommandsTheModemDoesNotKnow) {
    modem.onCommand([](const std::string& command) -> std::optional<std::string> {
        // The hook replies only to commands starting with "ATX"; std::nullopt leaves all other
        // commands to the modem.
        if (command.rfind("ATX", 0) == 0) return modemsim::reply::line("LINK " + command.substr(3));
        return std::nullopt;
    });
    EXPECT_EQ(exchange("ATX7"), "LINK 7\r\n");
    EXPECT_EQ(exchange("AT"), "OK\r\n");
}

TEST_F(Faults, ScriptedAnswersReplaceTheModemsOwnForOneCommandLine) {
    // The scripted answer comes after the 5.0 s given here: nothing at 4.9 s, the whole line by
    // 5.0 s.
    modem.answer("ATEC7,EQ", modemsim::reply::noResponse(), 5.0);
    modem.answer("ATQ7", "LINK\r\n");
    EXPECT_EQ(exchange("ATEC7,EQ", 4.9), "");
    EXPECT_EQ(after(0.1), modemsim::reply::noResponse());
    EXPECT_EQ(exchange("ATQ7"), "LINK\r\n");
    // Matching is case-sensitive, so lower case falls through to the modem, which refuses it.
    EXPECT_EQ(exchange("atq7"), "ERROR\r\n");  // exactly as received
    EXPECT_NE(exchange("ATEC7,ER44", 5.0).find("SREG0044:"), std::string::npos);
}

TEST_F(Faults, FactoryResetKeepsTheHardwareRegisters) {
    modem.setReg(0, 47);
    exchange("ATS6=3");
    exchange("ATS24=31");
    exchange("AT&F");
    EXPECT_EQ(modem.reg(6), 8);
    // S0 and S24 keep the values set before the reset, while S6 goes back to 8.
    EXPECT_EQ(modem.reg(0), 47);
    EXPECT_EQ(modem.reg(24), 31);
}

class TranscriptTest : public SimLine {};

TEST_F(TranscriptTest, RecordsBothSidesWithTimes) {
    modem.addRemote(7);
    modem.setOnLine(true);
    modem.hostWrite("hi\r\n");
    after(1.0);
    modem.hostWrite("+++");
    after(1.0);
    // ATS1 gives ERROR, and ATO puts the modem back on line.
    exchange("ATS1");  // ERROR
    exchange("ATO");
    modem.setBreak(true);
    after(0.3);
    modem.setBreak(false);

    EXPECT_EQ(modem.commandsSent(), (std::vector<std::string>{"ATS1", "ATO"}));
    // Host lines include "hi" sent on line, but not the "+++" escape, which has no CR; only
    // command-mode lines count as commands sent.
    EXPECT_EQ(modem.transcript().hostLines(), (std::vector<std::string>{"hi", "ATS1", "ATO"}));
    EXPECT_EQ(modem.transcript().modemText(), "OK\r\nERROR\r\nCONNECT\r\n");
    const auto breaks = modem.transcript().breaks();
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_NEAR(breaks[1].first - breaks[0].first, 0.3, 1e-9);

    const auto& events = modem.transcript().events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1].kind, Kind::HostRaw);
    EXPECT_DOUBLE_EQ(events[1].time, 1.0);
    EXPECT_EQ(events[2].kind, Kind::ModemSent);
    // The escape's "+++" at 1.0 s is answered after the 0.5 s guard and the 0.03 s reply delay.
    EXPECT_DOUBLE_EQ(events[2].time, 1.0 + 0.5 + 0.03);
    for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].time, events[i].time);

    const std::string text = modem.transcript().toText();
    EXPECT_NE(text.find("     0.000 host (on line) hi\n"), std::string::npos);
    EXPECT_NE(text.find("     1.000 host-raw +++\n"), std::string::npos);
    // Times print with three decimals in a fixed-width column, and control characters are written
    // as escapes.
    EXPECT_NE(text.find("     1.530 modem OK\\r\\n\n"), std::string::npos);
    EXPECT_NE(text.find(" break-on\n"), std::string::npos);
}

TEST_F(TranscriptTest, LinesSplitAtCarriageReturnsAcrossWrites) {
    modem.hostWrite("AT");
    modem.hostWrite("S1");
    // Lines are joined across writes and split at each CR; the LF after "AT&W\r" does not begin
    // the next line, which reads "ATV".
    modem.hostWrite("4=7\rAT&W\r\nATV\r");
    EXPECT_EQ(modem.commandsSent(), (std::vector<std::string>{"ATS14=7", "AT&W", "ATV"}));
    EXPECT_EQ(modem.reg(14), 7);
}

}  // namespace
}  // namespace simtest
