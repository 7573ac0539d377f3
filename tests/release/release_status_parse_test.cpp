// Decoding a release status reply read in its fixed-length pieces, without a window or a modem: what
// each reply comes to, how many characters were asked for, and what a short or strange reply does.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "release/release_status.h"

namespace {

using Outcome = ReleaseStatusReading::Outcome;
constexpr auto kRelease = ReleaseKind::Release;
constexpr auto kBurnWire = ReleaseKind::BurnWire;

// Serves a reply to the reader's pieces; `shortReads` makes the read of that number (from 0) bring at
// most so many characters, as a piece cut short by the time-out does.
class PieceSource {
  public:
    PieceSource(std::string text, std::map<int, int> shortReads)
        : text_(std::move(text)), shortReads_(std::move(shortReads)) {}

    std::string read(int16_t count) {
        const auto cap = shortReads_.find(reads_++);
        const size_t n = cap == shortReads_.end() ? static_cast<size_t>(count)
                                                  : static_cast<size_t>(std::min<int>(count, cap->second));
        std::string piece = text_.substr(std::min(taken_, text_.size()), n);
        taken_ += piece.size();
        return piece;
    }
    size_t taken() const { return taken_; }

  private:
    std::string text_;
    std::map<int, int> shortReads_;
    size_t taken_ = 0;
    int reads_ = 0;
};

struct ParseCase {
    const char* name;
    std::optional<ReleaseKind> kind;
    const char* reply;
    Outcome outcome;
    const char* message;
    bool warning;
    size_t read;  // characters taken from the line
    std::map<int, int> shortReads = {};
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseStatusParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ReleaseStatusParse, ReplyComesToItsOutcome) {
    const ParseCase& c = GetParam();
    PieceSource line(c.reply, c.shortReads);

    const ReleaseStatusReading r = ReadReleaseStatus(c.kind, [&line](int16_t n) { return line.read(n); });

    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.warning, c.warning);
    EXPECT_EQ(line.taken(), c.read);
    EXPECT_EQ(r.reply, std::string(c.reply).substr(0, c.read));
}

// A release: state, tilt, battery. "\r\n" is the exchange's start; characters 5 to 7 hold the code.
constexpr const char* kArmedLevelGood = "\r\nS:ARMED, Tilt Status: OK, Battery: OK\r\n>";
constexpr const char* kNotConfirmedTiltedLow =
    "\r\nS:RELEASED and NOT CONFIRMED, Tilt Status: Tilted, Battery: Low\r\n>";
constexpr const char* kConfirmedLevelLow = "\r\nS:RELEASED and CONFIRMED, Tilt Status: OK, Battery: Low\r\n>";
constexpr const char* kNoRemote = "\r\nResponse Not Received\r\n>";

INSTANTIATE_TEST_SUITE_P(
    Replies, ReleaseStatusParse,
    ::testing::Values(
        ParseCase{"ArmedLevelGood", kRelease, kArmedLevelGood, Outcome::Status, "The Release is Armed\r",
                  false, 42},
        ParseCase{"NotConfirmedTiltedLow", kRelease, kNotConfirmedTiltedLow, Outcome::Status,
                  "Released, but Not Confirmed\rWarning: The Acoustic Release is Tilted\r"
                  "Warning: Battery Voltage is Low",
                  true, 68},
        ParseCase{"ConfirmedLevelLow", kRelease, kConfirmedLevelLow, Outcome::Status,
                  "Released and Confirmed\rWarning: Battery Voltage is Low", true, 60},
        ParseCase{"ArmedTiltedGood", kRelease, "\r\nS:ARMED, Tilt Status: Tilted, Battery: OK\r\n>",
                  Outcome::Status, "The Release is Armed\rWarning: The Acoustic Release is Tilted\r", true,
                  46},
        ParseCase{"BurnArmedGood", kBurnWire, "\r\nS:ARMED, Battery: OK\r\n>", Outcome::Status,
                  "The Release is Armed\r", false, 25},
        ParseCase{"Burning", kBurnWire, "\r\nS:BURNWIRE: ACTIVATED, Battery: OK\r\n>", Outcome::Status,
                  "The Burnwire is Activated\r", false, 39},
        ParseCase{"BurnCompleteLow", kBurnWire, "\r\nS:BURNWIRE: COMPLETED, Battery: Low\r\n>",
                  Outcome::Status, "Burn Complete, Unit Released\rWarning: Battery Voltage is Low", true, 40},
        // The burn-wire test finds "ACT" wherever it stands.
        ParseCase{"BurnActAnywhere", kBurnWire, "\r\nS:BURACT             , Battery: OK\r\n>",
                  Outcome::Status, "The Burnwire is Activated\r", false, 39},
        // The local modem's "no answer" line: only its first nine characters are the decoder's.
        ParseCase{"NoRemoteRelease", kRelease, kNoRemote, Outcome::NoRemote, "", false, 9},
        ParseCase{"NoRemoteBurnWire", kBurnWire, kNoRemote, Outcome::NoRemote, "", false, 9},
        ParseCase{"NoRemoteWithoutKind", std::nullopt, kNoRemote, Outcome::NoRemote, "", false, 9},
        // Codes that belong to the other kind, or to none.
        ParseCase{"ReleaseGivenBurnCode", kRelease, "\r\nS:BURNWIRE: COMPLETED, Battery: OK\r\n>",
                  Outcome::Error, "", false, 9},
        ParseCase{"BurnWireGivenReleaseCode", kBurnWire, kConfirmedLevelLow, Outcome::Error, "", false, 9},
        ParseCase{"PlainModemKnowsNoCode", std::nullopt, kArmedLevelGood, Outcome::Error, "", false, 9},
        ParseCase{"LowerCaseCode", kRelease, "\r\nS:armed, Tilt Status: OK, Battery: OK\r\n>", Outcome::Error,
                  "", false, 9},
        ParseCase{"UnknownSecondCode", kRelease, "\r\nS:RELEASED and MAY CONFIRMED, Tilt Status: OK\r\n>",
                  Outcome::Error, "", false, 22},
        ParseCase{"UnknownTiltField", kRelease, "\r\nS:ARMED, Tilt Status: ??, Battery: OK\r\n>",
                  Outcome::Error, "", false, 26},
        // A field that fails after a warning was decoded leaves neither message nor warning.
        ParseCase{"UnknownBatteryFieldDiscardsTheRest", kRelease,
                  "\r\nS:RELEASED and NOT CONFIRMED, Tilt Status: Tilted, Battery: Bad\r\n>", Outcome::Error,
                  "", false, 64},
        // The local modem fell silent: nothing at all came.
        ParseCase{"NothingCame", kRelease, "", Outcome::Error, "", false, 0},
        // A reply that stops short is never read past its end and fails its next test.
        ParseCase{"ReplyEndsInsideTheState", kRelease, "\r\nS:ARMED, Tilt", Outcome::Error, "", false, 15},
        ParseCase{"ReplyEndsBeforeTheBattery", kBurnWire, "\r\nS:ARMED, Battery: ", Outcome::Error, "", false,
                  20},
        // A reply cut at each field: a field that never came is not taken from the one before it.
        ParseCase{"CutAfterTheCode", kRelease, "\r\nS:ARMED", Outcome::Error, "", false, 9},
        ParseCase{"CutAfterTheSecondCode", kRelease, "\r\nS:RELEASED and NOT", Outcome::Error, "", false, 20},
        ParseCase{"CutAfterTheTiltField", kRelease, "\r\nS:ARMED, Tilt Status: OK", Outcome::Error, "", false,
                  26},
        ParseCase{"CutAfterTheTiltFieldOfAConfirmedRelease", kRelease,
                  "\r\nS:RELEASED and CONFIRMED, Tilt Status: OK", Outcome::Error, "", false, 43},
        ParseCase{"CutAfterATiltedField", kRelease, "\r\nS:ARMED, Tilt Status: Tilted", Outcome::Error, "",
                  false, 30},
        ParseCase{"CutInsideTheBatteryField", kRelease, "\r\nS:ARMED, Tilt Status: OK, Battery: O",
                  Outcome::Error, "", false, 38},
        ParseCase{"CutAfterTheBurnState", kBurnWire, "\r\nS:BURNWIRE: ACTIVATED", Outcome::Error, "", false,
                  23},
        // Only the line end and the prompt are missing: every field came.
        ParseCase{"CutAfterTheBatteryField", kRelease, "\r\nS:ARMED, Tilt Status: OK, Battery: OK",
                  Outcome::Status, "The Release is Armed\r", false, 39},
        // A piece cut short shifts every later position: the tests run on what was read.
        ParseCase{"ShortPieceShiftsTheTiltField",
                  kRelease,
                  kArmedLevelGood,
                  Outcome::Error,
                  "",
                  false,
                  25,
                  {{2, 16}}},
        // Pieces are counted, not positions: a first piece cut short is made up by the second, and the
        // shift shows at the next field.
        ParseCase{"ShortFirstPieceShiftsTheTiltField",
                  kRelease,
                  kArmedLevelGood,
                  Outcome::Error,
                  "",
                  false,
                  25,
                  {{0, 1}}},
        // The last piece holds no field: cut short, the status stands.
        ParseCase{"ShortLastPieceStillDecodes",
                  kRelease,
                  kArmedLevelGood,
                  Outcome::Status,
                  "The Release is Armed\r",
                  false,
                  40,
                  {{5, 1}}}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

}  // namespace
