// A single range measurement against the simulated modem: what the range reply turns into, where it is
// shown, and whether the modem goes back on line afterwards.
// clang-format off
// Before any Qt header: the simulator declares a member that Qt's "emit" keyword would swallow.
#include "sim_fixture.h"
// clang-format on

#include "release/range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/command_exchange.h"
#include "link/modes.h"
#include "link/shared_state.h"
#include "link/vb_text.h"
#include "platform/dialogs.h"
#include "platform/mouse_pointer.h"
#include "release/frm_range.h"
#include "shell/frm_main.h"

namespace {

constexpr int kRemoteId = 12;

// Names each case of a table after its `name` field, in the test's name and in failure messages.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

class RangeTest : public testing_support::SimFixture {
  protected:
    RangeTest() {
        unit = &useRemote(kRemoteId);
        unit->rangeMetres = 1234.0;
        modem.setReg(7, 20);  // the local modem waits 10 s for the remote unit
        modem.onCommand([this](const std::string& command) -> std::optional<std::string> {
            if (command.rfind("ATR", 0) == 0) return rangeReply;
            return std::nullopt;
        });
        InitGlobals();
        OpenCommPort();
        gRemoteId = kRemoteId;
        gRemoteTimeout = 12.0f;
        gRemoteFound = true;
        frmMain().lblRange->setCaption("before");
        modem.setOnLine(true);
        EnterCommandMode();
    }

    std::string label() { return frmMain().lblRange->caption(); }
    long commandsSent(const std::string& line) const {
        const auto lines = modem.commandsSent();
        return std::count(lines.begin(), lines.end(), line);
    }
    std::string rangeBox(const std::string& text) const { return "Range to Remote Modem 12 = " + text; }

    modemsim::RemoteUnit* unit = nullptr;
    // Replaces the remote unit's answer to "ATR" when set: the local modem passes it on as it stands.
    std::optional<std::string> rangeReply;
};

// ---- the range reply, the speed of sound and the unit -> the text shown

struct DisplayCase {
    const char* name;
    const char* reply;
    float soundSpeed;
    int16_t rangeUnits;
    const char* text;
};

class RangeDisplay : public RangeTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(RangeDisplay, LabelAndBoxShowTheRangeThenTheModemGoesBackOnLine) {
    const DisplayCase& c = GetParam();
    rangeReply = c.reply;
    gSoundSpeed = c.soundSpeed;
    gRangeUnits = c.rangeUnits;

    MeasureRange();

    EXPECT_EQ(commandsSent("ATR12"), 1);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text, rangeBox(c.text));
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
    EXPECT_EQ(dialogs.boxes()[0].title, "Kestrovin PC");
    EXPECT_EQ(label(), c.text);
    EXPECT_EQ(commandsSent("ATO"), 1);
    EXPECT_TRUE(gOnLine);
}

// 823 m at 1500 m/s is exactly 1234.5 m at 2250 m/s.
INSTANTIATE_TEST_SUITE_P(
    Replies, RangeDisplay,
    ::testing::Values(
        DisplayCase{"Metres", "\r\nRange=01234 m\r\n", 1500, 1, "1234.0 m"},
        DisplayCase{"SlowerSound", "\r\nRange=01234 m\r\n", 1480, 1, "1217.5 m"},
        DisplayCase{"SlowerSoundKilometres", "\r\nRange=01234 m\r\n", 1480, 0, "1.218 km"},
        DisplayCase{"Kilometres", "\r\nRange=00823 m\r\n", 2250, 0, "1.235 km"},
        DisplayCase{"MetresAtFaster", "\r\nRange=00823 m\r\n", 2250, 1, "1234.5 m"},
        DisplayCase{"StatuteMiles", "\r\nRange=00823 m\r\n", 2250, 2, "0.77 miles"},
        DisplayCase{"Feet", "\r\nRange=00823 m\r\n", 2250, 3, "4050.2 ft"},
        DisplayCase{"NauticalMiles", "\r\nRange=00823 m\r\n", 2250, 4, "0.67 Naut. miles"},
        // Rounded as the single-precision value holds it: 4201.75 exactly, and 3599.6499.
        DisplayCase{"FeetHalfInSinglePrecision", "\r\nRange=01298 m\r\n", 1480, 3, "4201.8 ft"},
        DisplayCase{"FeetBelowHalfInSinglePrecision", "\r\nRange=01112 m\r\n", 1480, 3, "3599.6 ft"},
        DisplayCase{"HalfRoundsAwayFromZero", "\r\nRange=0.25\r\n", 1500, 1, "0.3 m"},
        DisplayCase{"NegativeHalfRoundsAwayFromZero", "\r\nRange=-0.25\r\n", 1500, 1, "-0.3 m"},
        DisplayCase{"FieldWithoutNumber", "\r\nRange=ERROR\r\n", 1500, 1, "0.0 m"},
        DisplayCase{"FieldWithoutNumberKilometres", "\r\nRange=ERROR\r\n", 1500, 0, "0.000 km"},
        DisplayCase{"OnlyFiveCharactersRead", "\r\nRange=123456 m\r\n", 1500, 1, "12345.0 m"},
        DisplayCase{"TwoDigitField", "\r\nRange= 12\r\n", 1500, 1, "12.0 m"},
        DisplayCase{"UnknownUnitShowsTheRawField", "\r\nRange= 12\r\n", 1500, 7, " 12\r\n"},
        DisplayCase{"NegativeUnitShowsTheRawField", "\r\nRange=01234 m\r\n", 1500, -1, "01234"},
        DisplayCase{"FieldBeyondSinglePrecisionShownRaw", "\r\nRange=9E+99\r\n", 1500, 1, "9E+99"}),
    CaseName());

// ---- the burn-wire notice

TEST_F(RangeTest, BurnWireNoticeComesBeforeTheRangeAndClearsThePendingRelease) {
    useRemote(kRemoteId, modemsim::UnitType::BurnWire).burnReleased = true;
    modem.remote(kRemoteId).rangeMetres = 1234.0;
    gReleasePending = true;

    MeasureRange();

    ASSERT_EQ(dialogs.boxes().size(), 2u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "The Vexlo Modem has been released. Use the Auto-Range command to track it.");
    EXPECT_EQ(dialogs.boxes()[0].style, platform::vbInformation);
    EXPECT_EQ(dialogs.boxes()[0].title, "KestrovinPC");
    EXPECT_EQ(dialogs.boxes()[1].text, rangeBox("1234.0 m"));
    EXPECT_FALSE(gReleasePending);
    EXPECT_EQ(label(), "1234.0 m");
    EXPECT_EQ(commandsSent("ATO"), 1);
}

TEST_F(RangeTest, RangeArrivingAfterTheBurnWireNoticeIsStillRead) {
    rangeReply = "\r\nburn wire\r\n";  // too short to end the reply's wait early
    // After the reply's wait and its extra second, within the second extra read that follows the notice.
    clock.at(clock.monotonic() + gRemoteTimeout + 0.5 + 1.0 + 0.5,
             [this] { modem.sendFromRemote("Range=01234 m\r\n"); });

    MeasureRange();

    ASSERT_EQ(dialogs.boxTexts().size(), 2u);
    EXPECT_EQ(dialogs.boxTexts()[1], rangeBox("1234.0 m"));
    EXPECT_EQ(label(), "1234.0 m");
}

// ---- a silent remote unit

struct SilentRemoteCase {
    const char* name;
    bool remoteFoundEarlier;
    const char* window;
    long atoSent;
};

class SilentRemote : public RangeTest, public ::testing::WithParamInterface<SilentRemoteCase> {};

TEST_P(SilentRemote, HandsOverToTheNoRemoteWindowsAndShowsNoRange) {
    const SilentRemoteCase& c = GetParam();
    gRemoteFound = c.remoteFoundEarlier;
    unit->silent = true;
    dialogs.expectModal(c.window, [](platform::Form& f) { f.Hide(); });

    MeasureRange();

    EXPECT_EQ(dialogs.modals(), std::vector<std::string>{c.window});
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(label(), "before");
    EXPECT_EQ(commandsSent("ATO"), c.atoSent);
}

// A unit that answered before: frmNoRemote, then back on line. None yet: frmRemote, whose choices follow.
INSTANTIATE_TEST_SUITE_P(RemoteHistory, SilentRemote,
                         ::testing::Values(SilentRemoteCase{"FoundEarlier", true, "frmNoRemote", 1},
                                           SilentRemoteCase{"NeverFound", false, "frmRemote", 0}),
                         CaseName());

// ---- the automatic ranger and the release window

TEST_F(RangeTest, AutoRangingLogsEachResultAndStaysInCommandMode) {
    frmRange();  // the ranger is open while it ranges
    gAutoRanging = true;
    std::string panelDuringWait;
    clock.after(1.0, [&] { panelDuringWait = frmMain().StatusBar1->panel(2); });
    unit->silent = true;
    MeasureRange();
    unit->silent = false;
    MeasureRange();

    EXPECT_EQ(panelDuringWait, "WAITING FOR RESPONSE");
    EXPECT_EQ(frmRange().txtTerminal->text(),
              "Response not Received\r\n" + vb::FormatTime(clock.timeOfDay()) + "\t1234.0 m\r\n");
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(dialogs.modals().empty());
    EXPECT_EQ(label(), "1234.0 m");
    EXPECT_EQ(platform::mousePointer(), platform::Pointer::Default);
    EXPECT_EQ(commandsSent("ATR12"), 2);
    EXPECT_EQ(commandsSent("ATO"), 0);
}

TEST_F(RangeTest, ReleaseWindowOpenShowsTheRangeButStaysInCommandMode) {
    gReleaseFormOpen = true;

    MeasureRange();

    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{rangeBox("1234.0 m")});
    EXPECT_EQ(label(), "1234.0 m");
    EXPECT_EQ(commandsSent("ATO"), 0);
}

struct NoEqualsCase {
    const char* name;
    bool autoRanging;
    bool releaseFormOpen;
    long atoSent;
};

class ReplyWithoutEquals : public RangeTest, public ::testing::WithParamInterface<NoEqualsCase> {};

TEST_P(ReplyWithoutEquals, ShowsNothingAndGoesBackOnLineUnlessAutoRanging) {
    const NoEqualsCase& c = GetParam();
    gAutoRanging = c.autoRanging;
    gReleaseFormOpen = c.releaseFormOpen;
    rangeReply = "\r\nERROR\r\n";

    MeasureRange();

    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(label(), "before");
    EXPECT_EQ(commandsSent("ATO"), c.atoSent);
    if (c.autoRanging) {
        EXPECT_EQ(frmRange().txtTerminal->text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ReplyWithoutEquals,
                         ::testing::Values(NoEqualsCase{"SingleMeasurement", false, false, 1},
                                           NoEqualsCase{"ReleaseWindowOpen", false, true, 1},
                                           NoEqualsCase{"AutoRanging", true, false, 0}),
                         CaseName());

// ---- a silent local modem

TEST_F(RangeTest, SilentLocalModemShowsNoLocalAndTouchesNothing) {
    modem.options.silent = true;
    dialogs.expectModal("frmNoLocal", [](platform::Form& f) { f.Hide(); });

    MeasureRange();

    EXPECT_EQ(dialogs.modals(), std::vector<std::string>{"frmNoLocal"});
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_EQ(label(), "before");
    EXPECT_EQ(commandsSent("ATO"), 0);
}

}  // namespace
