// Check Release Status against the simulated modem: the query, the box each unit's state comes to, the
// echo, a silent unit, a garbled reply, and the mode the modem is left in.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include "release/release_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "modem-sim/replies.h"
#include "platform/dialogs.h"
#include "shell/frm_main.h"

namespace {

using modemsim::ReleaseState;
using modemsim::UnitType;

constexpr int kRemoteId = 12;
constexpr const char* kErrorBox = "Error in Data, Please Retry \"Check Release Status\" Command";

// Notes the terminal's text whenever a box is shown, so a test sees what was echoed before it.
class TerminalAtBoxes : public platform::Dialogs {
  public:
    explicit TerminalAtBoxes(platform::Dialogs& inner) : inner_(inner) {}
    int messageBox(const platform::ShownText& text, int style, const std::string& title) override {
        terminal.push_back(frmMain().txtTerminal->text());
        return inner_.messageBox(text, style, title);
    }
    void runModal(platform::Form& form) override { inner_.runModal(form); }

    std::vector<std::string> terminal;

  private:
    platform::Dialogs& inner_;
};

class ReleaseStatusTest : public testing_support::SimFixture {
  protected:
    ReleaseStatusTest() { platform::setDialogs(&boxes); }

    // The program on line with a unit of this type, its kind known from the contact.
    modemsim::RemoteUnit& startWith(UnitType type) {
        modemsim::RemoteUnit& unit = useRemote(kRemoteId, type);
        InitGlobals();
        OpenCommPort();
        gRemoteId = kRemoteId;
        gRemoteTimeout = 7.0f;  // S7 = 10 half-seconds
        gRemoteFound = true;
        gRemoteIsRelease = type == UnitType::Release;
        gRemoteIsBurnRelease = type == UnitType::BurnWire;
        gViewCommands = true;
        modem.setOnLine(true);
        gOnLine = true;
        return unit;
    }
    long sent(const std::string& line) const {
        const auto lines = modem.commandsSent();
        return std::count(lines.begin(), lines.end(), line);
    }
    static long occurrences(const std::string& text, const std::string& piece) {
        long n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
        return n;
    }
    std::string terminal() const { return frmMain().txtTerminal->text(); }

    TerminalAtBoxes boxes{dialogs};
};

// ---- the table: unit and state -> box, reply read, mode afterwards

struct StatusCase {
    const char* name;
    UnitType type;
    ReleaseState state;
    bool tilted;
    bool batteryLow;
    bool releaseWindowOpen;
    const char* text;
    int style;
    size_t replyLength;  // every character the unit sent, with the exchange's CR LF
    bool onLineAfter;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseStatusTable : public ReleaseStatusTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReleaseStatusTable, BoxTellsTheStateAndTheWholeReplyIsReadAndEchoedOnce) {
    const StatusCase& c = GetParam();
    modemsim::RemoteUnit& unit = startWith(c.type);
    unit.releaseState = c.state;
    unit.tilted = c.tilted;
    unit.batteryLow = c.batteryLow;
    gReleaseFormOpen = c.releaseWindowOpen;
    const std::string reply = "\r\n" + modemsim::reply::releaseStatus(unit);

    CheckReleaseStatus();

    EXPECT_EQ(sent("AT$T12"), 1);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, c.text);
    EXPECT_EQ(dialogs.boxes()[0].style, c.style);
    EXPECT_EQ(dialogs.boxes()[0].title, "Release Status");
    EXPECT_EQ(reply.size(), c.replyLength);
    // Read to its last character and echoed once, before the box.
    ASSERT_EQ(boxes.terminal.size(), 1u);
    EXPECT_EQ(occurrences(boxes.terminal[0], reply), 1);
    EXPECT_EQ(boxes.terminal[0].size() - boxes.terminal[0].rfind(reply), reply.size());
    EXPECT_EQ(occurrences(terminal(), reply), 1);
    EXPECT_EQ(gOnLine, c.onLineAfter);
    EXPECT_EQ(sent("ATO"), c.onLineAfter ? 1 : 0);
}

constexpr int kInfo = platform::vbInformation;
constexpr int kWarning = platform::vbExclamation;

INSTANTIATE_TEST_SUITE_P(
    Units, ReleaseStatusTable,
    ::testing::Values(
        StatusCase{"ReleaseArmed", UnitType::Release, ReleaseState::Armed, false, false, false,
                   "The Release is Armed\r", kInfo, 42, true},
        StatusCase{"ReleaseArmedTilted", UnitType::Release, ReleaseState::Armed, true, false, false,
                   "The Release is Armed\rWarning: The Acoustic Release is Tilted\r", kWarning, 46, true},
        StatusCase{"NotConfirmedTiltedLow", UnitType::Release, ReleaseState::Released, true, true, false,
                   "Released, but Not Confirmed\rWarning: The Acoustic Release is Tilted\r"
                   "Warning: Battery Voltage is Low",
                   kWarning, 68, true},
        StatusCase{"NotConfirmedLevelGood", UnitType::Release, ReleaseState::Released, false, false, false,
                   "Released, but Not Confirmed\r", kWarning, 63, true},
        StatusCase{"Confirmed", UnitType::Release, ReleaseState::Confirmed, false, false, false,
                   "Released and Confirmed\r", kInfo, 59, true},
        StatusCase{"ConfirmedLow", UnitType::Release, ReleaseState::Confirmed, false, true, false,
                   "Released and Confirmed\rWarning: Battery Voltage is Low", kWarning, 60, true},
        // The release window's open state holds back the return on line for a burn-wire unit only.
        StatusCase{"ReleaseWithReleaseWindowOpen", UnitType::Release, ReleaseState::Armed, false, false, true,
                   "The Release is Armed\r", kInfo, 42, true},
        StatusCase{"BurnArmed", UnitType::BurnWire, ReleaseState::Armed, false, false, false,
                   "The Release is Armed\r", kInfo, 25, true},
        StatusCase{"BurnArmedLow", UnitType::BurnWire, ReleaseState::Armed, false, true, false,
                   "The Release is Armed\rWarning: Battery Voltage is Low", kWarning, 26, true},
        StatusCase{"Burning", UnitType::BurnWire, ReleaseState::Burning, false, false, false,
                   "The Burnwire is Activated\r", kInfo, 39, true},
        StatusCase{"BurnComplete", UnitType::BurnWire, ReleaseState::Released, false, false, false,
                   "Burn Complete, Unit Released\r", kInfo, 39, true},
        StatusCase{"BurnCompleteLow", UnitType::BurnWire, ReleaseState::Released, false, true, false,
                   "Burn Complete, Unit Released\rWarning: Battery Voltage is Low", kWarning, 40, true},
        StatusCase{"BurningWithReleaseWindowOpen", UnitType::BurnWire, ReleaseState::Burning, false, false,
                   true, "The Burnwire is Activated\r", kInfo, 39, false}),
    [](const ::testing::TestParamInfo<StatusCase>& param) { return std::string(param.param.name); });

// ---- the query itself

TEST_F(ReleaseStatusTest, QueryFollowsCommandModeAfterAHalfSecondPauseWithoutEvents) {
    startWith(UnitType::Release);
    double queriedAt = -1;
    bool eventRanInPause = false;
    modem.onCommand([&](const std::string& command) -> std::optional<std::string> {
        if (command.rfind("AT$T", 0) == 0) queriedAt = clock.monotonic();
        return std::nullopt;
    });
    const double start = clock.monotonic();
    // Command mode's own wait ends a second after the escape; the pause follows without events.
    clock.at(start + 1.2, [&] { eventRanInPause = queriedAt < 0; });

    CheckReleaseStatus();

    EXPECT_NEAR(queriedAt - start, 1.5, 0.05);
    EXPECT_FALSE(eventRanInPause);
    EXPECT_EQ(modem.commandsSent().front(), "AT$T12");
}

// ---- a silent unit

TEST_F(ReleaseStatusTest, SilentUnitCollectsTheWholeNoAnswerLineThenHandsOver) {
    startWith(UnitType::Release).silent = true;
    dialogs.expectModal("frmNoRemote", [](platform::Form& f) { f.Unload(); });

    CheckReleaseStatus();

    const std::string line = modemsim::reply::noResponse();
    EXPECT_EQ(line.size(), 26u);
    EXPECT_EQ(occurrences(terminal(), line), 1);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(dialogs.modals(), std::vector<std::string>{"frmNoRemote"});
    EXPECT_EQ(sent("ATO"), 1);  // the no-remote window's own return on line
}

TEST_F(ReleaseStatusTest, NoAnswerLineCutShortIsTakenAfterItsWait) {
    startWith(UnitType::BurnWire);
    gReleaseFormOpen = true;
    // The line stops after "Response No": the wait ends at the remote time-out and one second more.
    modem.answer("AT$T12", "\r\nResponse No");
    double handedOverAt = -1;
    dialogs.expectModal("frmNoRemote", [&](platform::Form& f) {
        handedOverAt = clock.monotonic();
        f.Unload();
    });
    const double start = clock.monotonic();

    CheckReleaseStatus();

    EXPECT_GE(handedOverAt - start, 1.5 + 7.0 + 1.0);
    EXPECT_EQ(occurrences(terminal(), "\r\nResponse No"), 1);
    EXPECT_EQ(sent("ATO"), 0);  // with the release window open, the modem stays in command mode
}

// ---- replies that cannot be decoded

struct ErrorCase {
    const char* name;
    UnitType type;
    const char* reply;
    bool releaseWindowOpen;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseStatusError : public ReleaseStatusTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReleaseStatusError, ShowsOnlyTheErrorBoxUnechoedAndGoesOnLine) {
    const ErrorCase& c = GetParam();
    startWith(c.type);
    gReleaseFormOpen = c.releaseWindowOpen;
    modem.answer("AT$T12", c.reply);

    CheckReleaseStatus();

    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, kErrorBox);
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbExclamation);
    EXPECT_EQ(dialogs.boxes()[0].title, "Error");
    EXPECT_EQ(terminal().find("S:"), std::string::npos);
    EXPECT_EQ(sent("ATO"), 1);
    EXPECT_TRUE(gOnLine);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReleaseStatusError,
    ::testing::Values(ErrorCase{"ReleaseGivenBurnCode", UnitType::Release,
                                "\r\nS:BURNWIRE: COMPLETED, Battery: OK\r\n>", false},
                      ErrorCase{"BurnWireGivenReleaseCode", UnitType::BurnWire,
                                "\r\nS:RELEASED and CONFIRMED, Tilt Status: OK, Battery: OK\r\n>", false},
                      ErrorCase{"UnknownBatteryAfterAWarning", UnitType::Release,
                                "\r\nS:RELEASED and NOT CONFIRMED, Tilt Status: Tilted, Battery: ??\r\n>",
                                false},
                      // The error box returns the modem on line even while the release window is open.
                      ErrorCase{"UnknownBatteryWithReleaseWindowOpen", UnitType::BurnWire,
                                "\r\nS:ARMED, Battery: Hi\r\n>", true}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return std::string(param.param.name); });

// The link lost part-way through the unit's answer, asked from the release window (where a piece that
// brings nothing is not taken for a lost local modem): a field that never came ends in the error box,
// however well the fields before it read.
struct CutCase {
    const char* name;
    UnitType type;
    ReleaseState state;
    size_t cutAfter;  // characters of the unit's answer that arrive
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseStatusCut : public ReleaseStatusTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ReleaseStatusCut, AFieldThatNeverCameShowsOnlyTheErrorBoxAndGoesOnLine) {
    const CutCase& c = GetParam();
    modemsim::RemoteUnit& unit = startWith(c.type);
    unit.releaseState = c.state;
    unit.answerCutAfter = c.cutAfter;
    gReleaseFormOpen = true;

    CheckReleaseStatus();

    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kErrorBox});
    EXPECT_EQ(terminal().find("S:"), std::string::npos);
    EXPECT_EQ(sent("ATO"), 1);
    EXPECT_TRUE(gOnLine);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReleaseStatusCut,
    ::testing::Values(
        // "S:ARMED" | ", Tilt Status: OK" | ", Battery: " | "OK"
        CutCase{"AfterTheState", UnitType::Release, ReleaseState::Armed, 7},
        CutCase{"AfterTheTiltField", UnitType::Release, ReleaseState::Armed, 24},
        CutCase{"AfterTheTiltFieldOfAConfirmedRelease", UnitType::Release, ReleaseState::Confirmed, 41},
        CutCase{"BeforeTheBatteryField", UnitType::Release, ReleaseState::Armed, 35},
        CutCase{"InsideTheBatteryField", UnitType::Release, ReleaseState::Armed, 36},
        CutCase{"AfterTheBurnState", UnitType::BurnWire, ReleaseState::Burning, 21}),
    [](const ::testing::TestParamInfo<CutCase>& param) { return std::string(param.param.name); });

TEST_F(ReleaseStatusTest, PieceCutShortByTheTimeOutShiftsTheTiltFieldIntoTheErrorBox) {
    startWith(UnitType::Release);
    // The state's piece stops one character short; the rest comes long after the read gave up.
    modem.answer("AT$T12", "\r\nS:ARMED, Tilt Status: O");
    const double start = clock.monotonic();
    clock.at(start + 30.0, [this] { modem.sendFromRemote("K, Battery: OK\r\n>"); });

    CheckReleaseStatus();

    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kErrorBox});
    EXPECT_EQ(terminal().find("S:ARMED"), std::string::npos);
}

}  // namespace
