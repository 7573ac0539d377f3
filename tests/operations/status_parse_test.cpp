// The status reply's fields, each accepted or found garbled, and what an accepted field shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "link/shared_state.h"
#include "operations/remote_status.h"
#include "platform/controls.h"
#include "platform/program_end.h"
#include "status_fixture.h"

namespace operations_test {
namespace {

class StatusParse : public StatusFixture {
  protected:
    // Passes a copy, because `ParseRemoteStatus` may put a newer reply into the text it is given
    // (see the re-query test below), and kGoodStatus must stay as it is.
    bool parse(std::string reply) { return ParseRemoteStatus(reply, 2.0f); }
};

// A good reply clears a pending retry.
TEST_F(StatusParse, GoodReplyFillsEveryDisplay) {
    gStatusRetry = true;
    EXPECT_TRUE(parse(kGoodStatus));

    EXPECT_FALSE(gStatusRetry);
    EXPECT_EQ(main().lblBatt[3]->caption(), "18.2V");
    // 1234 bytes of a 720896-byte datalogger is under one percent, so the gauge shows 0.
    EXPECT_EQ(main().ProgressBar2->value(), 0);  // 1234 bytes of 720896
    EXPECT_EQ(main().UpDown2[1]->value(), 3);
    // The rate index is S04 less one: S04=04 gives 3. The accepted range is S04 2 to 13, so
    // indices 1 to 12.
    EXPECT_EQ(gBaudIndex[2], 3);
    EXPECT_EQ(main().UpDown3[1]->value(), 8);
    EXPECT_EQ(gPowerLevel[2], 8);
    EXPECT_EQ(gRemotePower, 8);
    EXPECT_FALSE(gRemotePowerDirty);
    EXPECT_TRUE(gRemoteS09Flag);
    // The signal bar is 89 less the AGC: 89 − 45 = 44.
    EXPECT_EQ(main().ProgressBar1[0]->value(), 44);
    EXPECT_EQ(main().lblSpeed->caption(), "-1.5 Kts");
    // S14=00 matches `gLocalAddress` 0, so the remote is not repointed and nothing is written to
    // the port.
    EXPECT_EQ(port().written(), "");  // the remote already reports to this modem
}

// Blue marks a rate or power chosen here but not yet reported back. A reply carrying them turns
// both black and clears the pending power change.
TEST_F(StatusParse, ChosenValuesTurnBlackWhenTheRemoteReportsThem) {
    main().lblBaud[1]->setForeColor(platform::kBlue);
    main().lblPower[1]->setForeColor(platform::kBlue);
    gRemotePowerDirty = true;
    ASSERT_TRUE(parse(kGoodStatus));
    EXPECT_EQ(main().lblBaud[1]->foreColor(), platform::kBlack);
    EXPECT_EQ(main().lblPower[1]->foreColor(), platform::kBlack);
    EXPECT_FALSE(gRemotePowerDirty);
}

// 10.0 knots × 1.852 = 18.52 km/h, shown with one decimal as "18.5".
TEST_F(StatusParse, SpeedInKilometresPerHour) {
    gSpeedUnits = 1;
    ASSERT_TRUE(parse(StatusWith("SPD:-01.5", "SPD:010.0")));
    EXPECT_EQ(main().lblSpeed->caption(), "18.5 Km/H");
}

// With no "V=" field, the byte count is read after the first '='. 360448 of 720896 is 50 percent;
// the battery caption is not touched.
TEST_F(StatusParse, WithoutVoltageTheByteCountFollowsTheFirstEquals) {
    main().lblBatt[3]->setCaption("");
    ASSERT_TRUE(parse("BUF=00360448 S04=04 S06=08 S14=00 S15=01 S09=01 AGC:45 SPD:001.5"));
    EXPECT_EQ(main().lblBatt[3]->caption(), "");
    EXPECT_EQ(main().ProgressBar2->value(), 50);
}

// S09=00 is accepted, but it leaves a set flag set: only a reply of 01 turns it on.
TEST_F(StatusParse, CoprocessorFlagIsNeverClearedByAReply) {
    gRemoteS09Flag = true;
    ASSERT_TRUE(parse(StatusWith("S09=01", "S09=00")));
    EXPECT_TRUE(gRemoteS09Flag);
}

// One accepted field and the display it sets.
struct FieldCase {
    const char* name;
    std::string from, to;
    // Reads the display the field sets, as one int compared with `expected`.
    std::function<int(FrmMain&)> shown;
    int expected;
};

class StatusField : public StatusParse, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(StatusField, ShowsTheAcceptedValue) {
    const FieldCase& c = GetParam();
    ASSERT_TRUE(parse(StatusWith(c.from, c.to)));
    EXPECT_EQ(c.shown(main()), c.expected);
}

const auto gauge = [](FrmMain& m) { return m.ProgressBar2->value(); };
// Packs both values into one number: "S04=13" gives UpDown2 12 and `gBaudIndex` 12, so 1212;
// "S04=02" gives 101.
const auto rate = [](FrmMain& m) { return m.UpDown2[1]->value() * 100 + gBaudIndex[2]; };
const auto signal = [](FrmMain& m) { return m.ProgressBar1[0]->value(); };
// 1 when only Disable is available, 2 when only Enable is.
const auto logger = [](FrmMain& m) {
    return (m.mnuDataloggerDisable->isEnabled() ? 1 : 0) + (m.mnuDataloggerEnable->isEnabled() ? 2 : 0);
};

INSTANTIATE_TEST_SUITE_P(
    Fields, StatusField,
    ::testing::Values(FieldCase{"FullDatalogger", "BUF=00001234", "BUF=00720896", gauge, 100},
                      FieldCase{"EmptyDatalogger", "BUF=00001234", "BUF=00000000", gauge, 0},
                      FieldCase{"HighestBitRate", "S04=04", "S04=13", rate, 1212},
                      FieldCase{"LowestBitRate", "S04=04", "S04=02", rate, 101},
                      FieldCase{"AgcAtTheTop", "AGC:45", "AGC:89", signal, 0},
                      FieldCase{"AgcAboveTheTop", "AGC:45", "AGC:95", signal, 0},
                      FieldCase{"AgcZero", "AGC:45", "AGC:00", signal, 89},
                      FieldCase{"AgcNegativeHeldAtFullBar", "AGC:45", "AGC:-5", signal, 89},
                      FieldCase{"LoggerOn", "S15=01", "S15=02", logger, 1},
                      FieldCase{"LoggerOff", "S15=01", "S15=01", logger, 2},
                      FieldCase{"LoggerSwitchZero", "S15=01", "S15=00", logger, 2}),
    testing_support::CaseName());

// Garbled replies: with a re-query already made, each ends the program after the box.
struct GarbledCase {
    const char* name;
    std::string reply;
};

class GarbledStatus : public StatusParse, public ::testing::WithParamInterface<GarbledCase> {};

// With `gStatusRetry` already set, a garbled reply is not asked for again. It shows one box,
// clears the retry, writes nothing to the port and ends the program.
TEST_P(GarbledStatus, EndsTheProgramWhenAlreadyAskedAgain) {
    gStatusRetry = true;
    EXPECT_THROW(parse(GetParam().reply), platform::ProgramEnded);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].text,
              "Errors Found in Transmission from Remote Modem, Try Restarting KestrovinPC\r"
              "KestrovinPC Will Now Close");
    EXPECT_EQ(dialogs.boxes()[0].style, 4144);
    EXPECT_EQ(dialogs.boxes()[0].title, "Remote Transmission Error");
    EXPECT_FALSE(gStatusRetry);
    EXPECT_EQ(port().written(), "");
}

// Swapping a field's '=' for ':' (or ':' for '=') removes its marker, so the field counts as
// missing. Counts above the capacity, indices outside 1 to 12, power outside 1 to 8, S15 above 2
// and S09 other than 0 or 1 are all garbled.
INSTANTIATE_TEST_SUITE_P(
    Replies, GarbledStatus,
    ::testing::Values(
        GarbledCase{"CrcFailed", StatusWith("CRC:PASS", "CRC:FAIL")},
        GarbledCase{"NoByteCount", "V=12.5V XMIT=18.2V#BUF:00001234"},
        GarbledCase{"NoS04", StatusWith("S04=", "S04:")}, GarbledCase{"NoS06", StatusWith("S06=", "S06:")},
        GarbledCase{"NoS14", StatusWith("S14=", "S14:")}, GarbledCase{"NoS15", StatusWith("S15=", "S15:")},
        GarbledCase{"NoS09", StatusWith("S09=", "S09:")}, GarbledCase{"NoAgc", StatusWith("AGC:", "AGC=")},
        GarbledCase{"NoSpeed", StatusWith("SPD:", "SPD=")},
        GarbledCase{"ByteCountOverCapacity", StatusWith("BUF=00001234", "BUF=00720897")},
        GarbledCase{"ByteCountNegative", StatusWith("BUF=00001234", "BUF=-0000001")},
        GarbledCase{"BitRateIndexZero", StatusWith("S04=04", "S04=01")},
        GarbledCase{"BitRateIndexThirteen", StatusWith("S04=04", "S04=14")},
        GarbledCase{"BitRateIndexFourteen", StatusWith("S04=04", "S04=15")},
        GarbledCase{"PowerZero", StatusWith("S06=08", "S06=00")},
        GarbledCase{"PowerNine", StatusWith("S06=08", "S06=09")},
        GarbledCase{"PartnerNegative", StatusWith("S14=00", "S14=-1")},
        GarbledCase{"LoggerSwitchThree", StatusWith("S15=01", "S15=03")},
        GarbledCase{"CoprocessorTwo", StatusWith("S09=01", "S09=02")}),
    testing_support::CaseName());

// The fields are read in order, so rate, power and the logger menu before the bad S09 keep their
// new values.
TEST_F(StatusParse, FieldsBeforeAGarbledOneStayTaken) {
    gStatusRetry = true;
    EXPECT_THROW(parse(StatusWith("S09=01", "S09=07")), platform::ProgramEnded);
    EXPECT_EQ(gBaudIndex[2], 3);
    EXPECT_EQ(gPowerLevel[2], 8);
    EXPECT_TRUE(main().mnuDataloggerEnable->isEnabled());
}

// The remote reports to 5, not to this modem's address 3, so one command repoints it; the "OK" at
// 0.5 s answers it.
TEST_F(StatusParse, RemoteReportingElsewhereIsRepointedOnce) {
    gLocalAddress = 3;
    port().arriveAt(0.5, "OK\r\n");
    EXPECT_TRUE(parse(StatusWith("S14=00", "S14=05")));
    EXPECT_EQ(port().written(), "ATEC7,EW14=3\r");
}

// S04=20 is garbled, so one re-query "ATEC7,EQ" goes out. The reply arriving at 0.5 s is within
// the S7 wait of 7 + 5 = 12 s; it replaces the caller's text and is parsed in its place.
TEST_F(StatusParse, GarbledThenGoodReplyUpdatesAndClearsTheRetry) {
    gRegText[7] = "004";
    port().arriveAt(0.5, StatusWith("S06=08", "S06=05"));
    std::string reply = StatusWith("S04=04", "S04=20");
    EXPECT_TRUE(ParseRemoteStatus(reply, 2.0f));
    EXPECT_EQ(port().written(), "ATEC7,EQ\r");
    EXPECT_EQ(reply, StatusWith("S06=08", "S06=05"));  // the caller's text is the new reply
    EXPECT_EQ(gPowerLevel[2], 5);
    EXPECT_FALSE(gStatusRetry);
    EXPECT_TRUE(dialogs.boxes().empty());
}

}  // namespace
}  // namespace operations_test

namespace operations_test {
namespace {

// The re-query of a garbled reply waits S7 of the register image, taken as seconds, and 5 s more; a text
// garbled on the link counts as the nearest S7 a modem holds (7 to 140). A whole reply half a second after
// that wait is over is not read: the local modem counts as lost.
struct RequeryWaitCase {
    const char* name;
    const char* s7Text;
    double seconds;  // S7 as it counts
};

class RequeryWait : public StatusParse, public ::testing::WithParamInterface<RequeryWaitCase> {};

// The reply comes half a second after the wait ends and is ignored; the loss box follows a second
// after the wait. Hiding that box lets the parse return false rather than end the program.
TEST_P(RequeryWait, LastsS7AsSecondsWithinTheRangeAModemHolds) {
    const RequeryWaitCase& c = GetParam();
    gRegText[7] = c.s7Text;
    const double start = clock.monotonic();
    const double waitEnds = start + c.seconds + 5.0;
    std::string whole = kGoodStatus;
    // Padded with spaces to 210 characters, so the late arrival is a whole reply and not a part of
    // one.
    whole.resize(210, ' ');
    port().arriveAt(waitEnds + 0.5, whole);
    double lostAt = -1;
    dialogs.expectModal("frmNoLocal", [&](platform::Form& f) {
        lostAt = clock.monotonic();
        f.Hide();
    });
    std::string reply = StatusWith("S04=04", "S04=20");
    EXPECT_FALSE(ParseRemoteStatus(reply, 2.0f));
    EXPECT_NEAR(lostAt, waitEnds + 1.0, 0.05);
    EXPECT_EQ(port().written(), "ATEC7,EQ\r");
}

// S7 texts below 7 count as 7 and those above 140 count as 140: "006" waits 7 + 5 s, "141" and
// "1E9" wait 140 + 5 s.
INSTANTIATE_TEST_SUITE_P(
    S7Texts, RequeryWait,
    ::testing::Values(RequeryWaitCase{"NineNineNine", "999", 140}, RequeryWaitCase{"OneE9", "1E9", 140},
                      RequeryWaitCase{"MinusNinetyNine", "-99", 7}, RequeryWaitCase{"Zero", "000", 7},
                      RequeryWaitCase{"Six", "006", 7}, RequeryWaitCase{"Seven", "007", 7},
                      RequeryWaitCase{"Ten", "010", 10}, RequeryWaitCase{"OneForty", "140", 140},
                      RequeryWaitCase{"OneFortyOne", "141", 140}),
    testing_support::CaseName());

}  // namespace
}  // namespace operations_test
