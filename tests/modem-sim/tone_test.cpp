// FSK tone commands and transponder interrogations: when the modem answers, what it refuses, and the reply
// entries as a reader finds them (four characters of kHz before "kHz  ", then the milliseconds before "ms").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modem-sim/replies.h"
#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::ReplyFault;

struct Entry {
    double kHz;
    double ms;
};

// Every complete entry of a reply, read as the tone tool reads it.
std::vector<Entry> entries(const std::string& reply) {
    std::vector<Entry> found;
    for (size_t p = reply.find("kHz  "); p != std::string::npos; p = reply.find("kHz  ", p + 1)) {
        const size_t q = reply.find("ms", p + 5);
        if (q == std::string::npos) break;
        const size_t from = p < 4 ? 0 : p - 4;
        found.push_back(
            {leadingNumber(reply.substr(from, p - from)), leadingNumber(reply.substr(p + 5, q - p - 5))});
    }
    return found;
}

class Tones : public SimLine {
  protected:
    Tones() {
        modemsim::RemoteUnit& unit = modem.addRemote(7);
        unit.listenHz = 12000;
        unit.replyKHz = 12.0;
        unit.rangeMetres = 750;  // 1000 ms there and back
    }
};

TEST_F(Tones, ToneCommandIsAnsweredOnceTheToneHasBeenSent) {
    EXPECT_EQ(exchange("ATS51*9"), "OK\r\n");
    modem.hostWrite("AT%Q12000,C\r");
    EXPECT_EQ(after(8.9), "");
    const std::string reply = after(0.2);
    EXPECT_NE(reply, "");
    EXPECT_EQ(reply.find("Invalid"), std::string::npos);
}

TEST_F(Tones, LinesTheModemCannotSendAreRefusedAtOnce) {
    for (const char* line : {"AT%Q6999,A", "AT%Q15001,A", "AT%X12000,A", "AT%Q12000,N", "AT%Q12000,",
                             "AT%Q12000", "AT%Q12000,AB", "AT%Q,A", "ATN6999", "ATN15001", "ATN", "ATN7x"}) {
        EXPECT_NE(exchange(line).find("Invalid"), std::string::npos) << line;
    }
}

TEST_F(Tones, OnlyItsOwnCommandOnItsFrequencyReleasesAUnit) {
    modemsim::RemoteUnit& unit = modem.remote(7);
    unit.releaseCommand = 'C';
    for (const char* line : {"AT%Q12000,B", "AT%Q12250,C"}) {
        exchange(line, 10.0);
        EXPECT_FALSE(unit.toneReleased) << line;
    }
    exchange("AT%Q12000,C", 10.0);
    EXPECT_TRUE(unit.toneReleased);

    // Released, it answers an interrogation with several pings.
    modem.hostWrite("ATN12000\r");
    EXPECT_EQ(entries(after(6.0)).size(), 3u);
}

TEST_F(Tones, InterrogationHearsEveryUnitOnItsFrequencyWithinTheRangeGate) {
    modem.addRemote(8) = modem.remote(7);
    modem.remote(8).rangeMetres = 1500;  // 2000 ms
    modem.remote(8).replyPings = 2;
    modem.remote(8).pingSpacing = 0.01;
    modem.addRemote(9) = modem.remote(7);
    modem.remote(9).replyKHz = 6.5;  // below the tool's lowest listed frequency
    modem.remote(9).rangeMetres = 375;
    modem.addRemote(10) = modem.remote(7);
    modem.remote(10).rangeMetres = 3800;  // 5067 ms: beyond S7 = 10 half-seconds
    modem.addRemote(11) = modem.remote(7);
    modem.remote(11).silent = true;
    modem.addRemote(12) = modem.remote(7);
    modem.remote(12).listenHz = 9000;

    modem.hostWrite("ATN12000\r");
    // The modem starts listening at once: even a gate without a reply brings text.
    EXPECT_EQ(after(0.1), "\r\n");
    const std::string reply = after(5.0);
    const std::vector<Entry> heard = entries(reply);
    ASSERT_EQ(heard.size(), 4u) << reply;
    EXPECT_DOUBLE_EQ(heard[0].kHz, 6.5);
    EXPECT_DOUBLE_EQ(heard[0].ms, 500.0);
    EXPECT_DOUBLE_EQ(heard[1].kHz, 12.0);
    EXPECT_DOUBLE_EQ(heard[1].ms, 1000.0);
    EXPECT_DOUBLE_EQ(heard[2].ms, 2000.0);
    EXPECT_DOUBLE_EQ(heard[3].ms, 2010.0);
    // Four characters of frequency: a blank before a single-digit kHz.
    EXPECT_NE(reply.find(" 6.5kHz  "), std::string::npos);
    EXPECT_EQ(after(10.0), "");

    // A longer gate hears the far unit too, 5.07 s after the interrogation.
    exchange("ATS7=12");
    modem.hostWrite("ATN12000\r");
    EXPECT_EQ(entries(after(4.9)).size(), 4u);
    EXPECT_EQ(entries(after(0.2)).size(), 1u);
}

TEST_F(Tones, AnEntryCanArriveCutOffAtTheEndOfTheProgramsRead) {
    modem.options.chunkBytes = 9;
    modem.options.chunkGap = 0.5;
    modem.hostWrite("ATN12000\r");
    const std::string firstPart = after(1.2);
    EXPECT_NE(firstPart.find("kHz  "), std::string::npos);
    EXPECT_TRUE(entries(firstPart).empty());
    EXPECT_EQ(entries(firstPart + after(2.0)).size(), 1u);
}

TEST_F(Tones, TurnaroundRegisterHoldsTenthsOfAMillisecondUpTo999) {
    EXPECT_EQ(exchange("ATS40*999"), "OK\r\n");
    EXPECT_EQ(exchange("ATS40?"), "S40=999\r\n");
    EXPECT_EQ(exchange("ATS40*1000"), "ERROR\r\n");
    EXPECT_EQ(exchange("ATS51*256"), "ERROR\r\n");
    EXPECT_EQ(exchange("ATS51?"), "S51=008\r\n");
}

TEST_F(Tones, FaultsHitTheFirstEntryNotTheListeningStart) {
    modem.options.lateBy = 6.0;
    modem.failNextReply(ReplyFault::Late);
    modem.hostWrite("ATN12000\r");
    EXPECT_EQ(after(0.1), "\r\n");
    EXPECT_EQ(after(5.9), "");  // the gate and the program's extra second: nothing yet
    EXPECT_EQ(entries(after(1.1)).size(), 1u);
}

}  // namespace
}  // namespace simtest
