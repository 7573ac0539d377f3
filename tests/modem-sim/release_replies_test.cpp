// A release unit's answer to "AT$T", taken apart piece by piece as its reader takes it: fixed counts,
// the codes at fixed places, and nothing left over after the last piece.
#include <gtest/gtest.h>

#include <string>

#include "modem-sim/replies.h"
#include "sim_line.h"

namespace simtest {
namespace {

using modemsim::ReleaseState;
using modemsim::UnitType;

// Reads a whole reply in the reader's pieces; each piece must be there in full.
class PieceReader {
  public:
    explicit PieceReader(std::string reply) : reply_(std::move(reply)) {}
    void read(size_t count) {
        // A failed assertion here ends only this call to read, not the test, so the test body
        // keeps going with taken_ unchanged; later checks then fail against the shorter text.
        ASSERT_LE(taken_.size() + count, reply_.size()) << "reply ends early: " << reply_;
        taken_ += reply_.substr(taken_.size(), count);
    }
    // Returns the tail of what has been read so far, not of the whole reply; count must not exceed
    // taken_.size(), and every caller reads at least two characters first.
    std::string last(size_t count) const { return taken_.substr(taken_.size() - count); }
    // Positions are 1-based, as in mid, and only the characters already read are visible; a
    // position past them gives "".
    std::string at(size_t position, size_t count) const { return mid(taken_, position, count); }
    const std::string& taken() const { return taken_; }
    // Zero once every character is read, which is how the test shows the reply ends exactly after
    // its last piece.
    size_t left() const { return reply_.size() - taken_.size(); }

  private:
    std::string reply_;
    std::string taken_;
};

struct StatusCase {
    const char* name;
    UnitType type;
    ReleaseState state;
    bool tilted;
    bool batteryLow;
    const char* code;   // characters 5 to 7
    const char* code2;  // characters 18 to 20 of a release's "REL", else ""
    bool activated;     // a burn-wire unit's reply holds "ACT"
    // Total characters of the reply, equal to the sum of the pieces the test reads for this case.
    size_t length;
};

class ReleaseStatusReply : public SimLine, public ::testing::WithParamInterface<StatusCase> {};

// Piece sums, traced: ArmedLevelGood reads 2+7+17+11+2+3 = 42, NotConfirmedTiltedLow
// 2+7+13+25+15+2+4 = 68, and a burning burn-wire unit 2+7+25+2+3 = 39.
TEST_P(ReleaseStatusReply, ReadsInItsFixedPiecesToTheLastCharacter) {
    const StatusCase& c = GetParam();
    modemsim::RemoteUnit& unit = modem.addRemote(7, c.type);
    unit.releaseState = c.state;
    unit.tilted = c.tilted;
    unit.batteryLow = c.batteryLow;

    // Six simulated seconds leave room for the acoustic round trip, which takes more than 3 s
    // before the answer comes.
    PieceReader r(exchange("AT$T7", 6.0));
    // The CR LF that opens every remote exchange; the code at characters 5 to 7 is counted from
    // this start.
    r.read(2);
    r.read(7);
    ASSERT_EQ(r.at(5, 3), c.code);
    if (c.type == UnitType::Release) {
        if (r.at(5, 3) == "ARM") {
            r.read(17);
        } else {
            // Takes the text up to character 22, so characters 18 to 20 exist for the "NOT"/"CON"
            // check below.
            r.read(13);
            ASSERT_EQ(r.at(18, 3), c.code2);
            // "NOT" carries four more characters than "CON"; this is why NotConfirmedLevelGood is
            // 63 long and ConfirmedLevelGood 59.
            r.read(r.at(18, 3) == "NOT" ? 25 : 21);
        }
        // The tilt marker is the last two characters of the release piece, and a tilted reply then
        // runs four characters longer (15 against 11).
        ASSERT_EQ(r.last(2), c.tilted ? "Ti" : "OK");
        r.read(c.tilted ? 15 : 11);
    } else {
        r.read(r.at(5, 3) == "ARM" ? 11 : 25);
        // Only the Burning case expects "ACT"; a completed burn shares the "BUR" code and the same
        // length of 39 but lacks it.
        EXPECT_EQ(r.taken().find("ACT") != std::string::npos, c.activated);
    }
    r.read(2);
    ASSERT_EQ(r.last(2), c.batteryLow ? "Lo" : "OK");
    // A low battery adds one character: 4 against 3 for the closing piece.
    r.read(c.batteryLow ? 4 : 3);
    EXPECT_EQ(r.left(), 0u);
    EXPECT_EQ(r.taken().size(), c.length);
    EXPECT_EQ(r.taken().back(), '>');
}

// Each case's name field becomes the test's name, so the names must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    Units, ReleaseStatusReply,
    ::testing::Values(StatusCase{"ArmedLevelGood", UnitType::Release, ReleaseState::Armed, false, false,
                                 "ARM", "", false, 42},
                      StatusCase{"ArmedTiltedLow", UnitType::Release, ReleaseState::Armed, true, true, "ARM",
                                 "", false, 47},
                      StatusCase{"NotConfirmedTiltedLow", UnitType::Release, ReleaseState::Released, true,
                                 true, "REL", "NOT", false, 68},
                      StatusCase{"NotConfirmedLevelGood", UnitType::Release, ReleaseState::Released, false,
                                 false, "REL", "NOT", false, 63},
                      StatusCase{"ReleaseBurningReadsNotConfirmed", UnitType::Release, ReleaseState::Burning,
                                 false, false, "REL", "NOT", false, 63},
                      StatusCase{"ConfirmedLevelGood", UnitType::Release, ReleaseState::Confirmed, false,
                                 false, "REL", "CON", false, 59},
                      StatusCase{"ConfirmedTiltedLow", UnitType::Release, ReleaseState::Confirmed, true, true,
                                 "REL", "CON", false, 64},
                      StatusCase{"BurnArmedGood", UnitType::BurnWire, ReleaseState::Armed, false, false,
                                 "ARM", "", false, 25},
                      StatusCase{"BurnArmedLow", UnitType::BurnWire, ReleaseState::Armed, false, true, "ARM",
                                 "", false, 26},
                      StatusCase{"Burning", UnitType::BurnWire, ReleaseState::Burning, false, false, "BUR",
                                 "", true, 39},
                      StatusCase{"BurnComplete", UnitType::BurnWire, ReleaseState::Released, false, false,
                                 "BUR", "", false, 39},
                      StatusCase{"BurnCompleteLow", UnitType::BurnWire, ReleaseState::Confirmed, true, true,
                                 "BUR", "", false, 40}),
    [](const ::testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

class ReleaseStatusLine : public SimLine {};

TEST_F(ReleaseStatusLine, ReleaseStatusOfASilentUnitIsTheNoResponseLine) {
    modem.addRemote(7, UnitType::Release).silent = true;
    const std::string reply = exchange("AT$T7", 6.0);
    // 26 characters, the same length as modemsim::reply::noResponse() in the other tests, with
    // "spo" at characters 5 to 7 where a status code would stand.
    EXPECT_EQ(reply.size(), 9u + 17u);
    EXPECT_EQ(mid(reply, 5, 3), "spo");
}

TEST_F(ReleaseStatusLine, ReleaseStatusComesAfterTheRoundTripAndAPlainModemRefusesIt) {
    modem.addRemote(7, UnitType::Release);
    modem.hostWrite("AT$T7\r");
    EXPECT_EQ(after(0.1), "\r\n");  // the exchange starts at once
    EXPECT_EQ(after(3.0), "");      // the answer takes the acoustic round trip
    // Counting the CR LF already read, "S:ARM" fills characters 3 to 7, putting "ARM" at 5 to 7 as
    // in the table above.
    EXPECT_EQ(mid(after(2.0), 1, 5), "S:ARM");

    // A unit added without a type refuses "AT$T" with a local ERROR, with no CR LF first and no
    // round trip.
    modem.addRemote(8);
    EXPECT_EQ(exchange("AT$T8", 6.0), "\r\nERROR\r\n");
}

}  // namespace
}  // namespace simtest
