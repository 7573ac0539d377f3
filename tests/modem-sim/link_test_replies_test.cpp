// Link tests, rate sweeps and the remote's bit rate, taken apart as their readers take them: a first read of
// 9 characters, reports of the exact lengths the waits ask for, tag lines as long as the sweep's reads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "modem-sim/replies.h"
#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::UnitType;

// The sweep's rates from the fastest down, and the characters each report fills in either sweep.
struct SweepRow {
    const char* tag;
    size_t firstSweep;
    size_t secondSweep;
};
const SweepRow kSweep[] = {
    {"$15360", 134, 131}, {"$10240", 134, 131}, {"$07680", 144, 139}, {"$05120", 144, 139},
    {"$02560", 144, 139}, {"$02400", 134, 131}, {"$01200", 144, 139}, {"$01066", 144, 139},
    {"$00800", 144, 139}, {"$00600", 144, 139}, {"$00300", 144, 139},
};

class LinkReplies : public SimLine {
  protected:
    LinkReplies() { modem.addRemote(7, UnitType::Modem); }
    modemsim::RemoteUnit& unit() { return modem.remote(7); }

    // Takes exactly `count` characters as a reader would, moving time on until they have come.
    std::string take(size_t count) {
        for (int i = 0; i < 4000 && buffer_.size() < count; ++i) buffer_ += after(0.1);
        std::string piece = buffer_.substr(0, count);
        buffer_.erase(0, piece.size());
        return piece;
    }
    // Everything still to come within `seconds`.
    std::string rest(double seconds = 60.0) {
        buffer_ += after(seconds);
        return std::exchange(buffer_, {});
    }
    void send(const std::string& command) { modem.hostWrite(command + "\r"); }

    // Reads a whole sweep as its reader does; the tags met, in order.
    std::vector<std::string> readSweep(bool second) {
        EXPECT_EQ(take(2), "\r\n");
        std::vector<std::string> tags;
        for (;;) {
            const std::string line = take(second ? 9 : 15);
            const std::string tag = line.substr(0, 6);
            const SweepRow* row = nullptr;
            for (const SweepRow& r : kSweep)
                if (tag == r.tag) row = &r;
            if (!row) {
                if (!line.empty()) tags.push_back(line);
                return tags;
            }
            tags.push_back(tag);
            const std::string report = take(second ? row->secondSweep : row->firstSweep);
            EXPECT_EQ(report.back(), '>') << tag;
            EXPECT_EQ(report.find('>'), report.size() - 1) << tag;
            EXPECT_NE(report.find("MOD:"), std::string::npos) << tag;
            if (tag == "$00300") return tags;
        }
    }

  private:
    std::string buffer_;
};

TEST_F(LinkReplies, LinkTestReportFillsTheCountItsReaderAwaitsAtEveryRate) {
    for (int index = 1; index <= 12; ++index) {
        unit().regs[4] = index + 1;
        send("ATX7");
        EXPECT_EQ(take(9), "TEST 07\r\n");
        const size_t count = index > 10 || index == 7 ? 135 : 145;
        const std::string report = take(count);
        EXPECT_EQ(report.size(), count) << index;
        EXPECT_EQ(report.find('>'), count - 1) << index;
        EXPECT_EQ(rest(2.0), "") << index;
    }
}

TEST_F(LinkReplies, LinkTestFieldsStandAtTheirTagsAfterMod) {
    unit().regs[4] = 8;  // 2400 bit/s
    unit().testErrors[7] = 5;
    unit().testSnr = 12.5;
    unit().agc = 2;
    unit().speedKnots = -1.25;
    send("ATX7");
    take(9);
    const std::string report = take(135);
    const size_t mod = report.find("MOD:");
    ASSERT_NE(mod, std::string::npos);
    EXPECT_EQ(field(report, "ERR:", 3, mod), "005");
    EXPECT_EQ(field(report, "SNR:", 4, mod), "12.5");
    EXPECT_EQ(field(report, "AGC:", 2, mod), "02");
    EXPECT_EQ(field(report, "SPD:", 5, mod), "-1.25");
}

TEST_F(LinkReplies, LinkTestAboveTheLocalModemsReachReportsNoSynchronisation) {
    modem.setReg(9, 0);   // no coprocessor
    unit().regs[4] = 12;  // 10240 bit/s
    send("ATX7");
    take(9);
    const std::string report = take(135);
    EXPECT_EQ(field(report, "SNR:", 4), "99.9");
    EXPECT_EQ(field(report, "ERR:", 3), "999");
    EXPECT_EQ(take(5).size(), 5u);  // what its reader takes after a no-synchronisation mark at this rate
    EXPECT_EQ(rest(2.0), "");
}

TEST_F(LinkReplies, SilentUnitShowsItsFirstWordInTheFirstNineCharacters) {
    unit().silent = true;
    for (const char* command : {"ATX7", "AT$A7,9", "AT$P7,5"}) {
        send(command);
        std::string first = take(9);
        for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(first.find("RESPONSE"), std::string::npos) << command;
        EXPECT_EQ(take(14), "Not Received\r\n") << command;
        EXPECT_EQ(rest(), ">") << command;
    }
}

TEST_F(LinkReplies, UnheardCommandsGoUnansweredThenTheUnitAnswersAgain) {
    unit().unheardCommands = 1;
    EXPECT_EQ(exchange("ATX7", 10.0), modemsim::reply::noResponseLine());
    send("ATX7");
    EXPECT_EQ(take(9), "TEST 07\r\n");
}

TEST_F(LinkReplies, RateCommandSetsTheUnitsBitRateRegister) {
    EXPECT_EQ(exchange("at$a7,11", 10.0), "\r\nOK\r\n");
    EXPECT_EQ(unit().regs[4], 11);
}

TEST_F(LinkReplies, SweepLinesAreExactlyAsLongAsTheReadsOfEachSweep) {
    std::vector<std::string> all;
    for (const SweepRow& r : kSweep) all.push_back(r.tag);
    send("aty7");
    EXPECT_EQ(readSweep(false), all);
    send("aty7");  // a repeat before going on line: the shorter form
    EXPECT_EQ(readSweep(true), all);
    EXPECT_EQ(rest(), "");
    exchange("ATO");
    modem.hostWrite("+++");
    rest(1.0);
    modem.setOnLine(false);
    send("aty7");
    EXPECT_EQ(readSweep(false), all);
}

TEST_F(LinkReplies, SweepCountsTheErrorsOfEachRate) {
    unit().testErrors[12] = 5;
    unit().testErrors[11] = 3;
    send("aty7");
    EXPECT_EQ(take(2), "\r\n");
    EXPECT_EQ(take(15).substr(0, 6), "$15360");
    EXPECT_EQ(field(take(134), "ERR:", 3), "005");
    EXPECT_EQ(take(15).substr(0, 6), "$10240");
    EXPECT_EQ(field(take(134), "ERR:", 3), "003");
    EXPECT_EQ(take(15).substr(0, 6), "$07680");
    EXPECT_EQ(field(take(144), "ERR:", 3), "000");
}

TEST_F(LinkReplies, SweepMissedGarbledAndCutShort) {
    unit().sweepMissed = {2, 4};
    unit().sweepGarbled = {3};
    unit().sweepHeardUntil = 6;
    send("aty7");
    const auto tags = readSweep(false);
    // Position 2 never comes; position 3's line is garbled, as long as a good one.
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0], "$15360");
    EXPECT_EQ(tags[1].size(), 15u);
    EXPECT_EQ(tags[1].find("07680"), std::string::npos);
    take(144);
    EXPECT_EQ(take(15).substr(0, 6), "$02560");  // position 4 missed too
    take(144);
    EXPECT_EQ(take(15).substr(0, 6), "$02400");
    take(134);
    EXPECT_EQ(rest(), modemsim::reply::noResponseLine());
    EXPECT_EQ(unit().sweepMissed.size(), 0u);  // missed in that sweep only
}

TEST_F(LinkReplies, SweepThatFallsSilentEndsWithTheNotice) {
    unit().sweepHeardUntil = 1;
    send("aty7");
    EXPECT_EQ(readSweep(false), (std::vector<std::string>{"$15360", "Response Not Re"}));
    EXPECT_EQ(rest(), "ceived\r\n>");

    unit().silent = true;
    send("aty7");
    EXPECT_EQ(take(2), "\r\n");
    EXPECT_EQ(take(9), "Response ");
}

TEST_F(LinkReplies, SweepMarksRatesTheLocalModemCannotFollow) {
    // Without the coprocessor every rate above 2400 bit/s; with it, the coprocessor adds its own 5
    // characters after such a report at 10240 and 7680 bit/s, where its reader takes them.
    for (const bool coprocessor : {false, true}) {
        modem.setReg(9, coprocessor ? 1 : 0);
        unit().noSync = coprocessor ? std::set<int>{11, 10, 9} : std::set<int>{};
        modem.hostWrite("+++");
        rest(1.0);
        exchange("ATO");
        modem.hostWrite("+++");
        rest(1.0);
        send("aty7");
        EXPECT_EQ(take(2), "\r\n");
        for (const SweepRow& r : kSweep) {
            EXPECT_EQ(take(15).substr(0, 6), r.tag);
            const std::string tag = r.tag;
            const bool fast =
                coprocessor ? tag == "$10240" || tag == "$07680" || tag == "$05120" : tag > "$02400";
            EXPECT_EQ(field(take(r.firstSweep), "SNR:", 4) == "99.9", fast) << tag;
            if (coprocessor && (tag == "$10240" || tag == "$07680")) {
                EXPECT_EQ(take(5).size(), 5u);
            }
        }
        EXPECT_EQ(rest(), "") << coprocessor;
    }
}

}  // namespace
}  // namespace simtest
