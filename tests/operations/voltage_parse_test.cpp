// Voltage replies: which value is shown, when it turns red, and the replies that show none.
#include <gtest/gtest.h>

#include <string>

#include "link/shared_state.h"
#include "operations/battery.h"
#include "platform/controls.h"
#include "status_fixture.h"

namespace operations_test {
namespace {

// One reply parsed for one side. remoteLowBatt goes into gRemoteLowBatt before parsing, and
// caption and color are the expected state of that side's label.
struct VoltageCase {
    const char* name;
    int16_t side;
    float remoteLowBatt;
    std::string reply;
    std::string caption;
    QRgb color;
};

class VoltageText : public StatusFixture, public ::testing::WithParamInterface<VoltageCase> {};

TEST_P(VoltageText, ShowsTheTransmitVoltage) {
    const VoltageCase& c = GetParam();
    gRemoteLowBatt = c.remoteLowBatt;
    // The local side reads lblBatt[1] and the remote side reads lblBatt[3]; the same mapping is
    // used at 238.
    platform::Label& label = *main().lblBatt[c.side == kLocalSide ? 1 : 3];
    EXPECT_TRUE(ParseBatteryVoltage(c.reply, c.side));
    EXPECT_EQ(label.caption(), c.caption);
    EXPECT_EQ(label.foreColor(), c.color);
    // Parsing writes nothing to the port in any case, including the unreadable local reply.
    EXPECT_EQ(port().written(), "");
}

// With two V-terminated values the second is shown. One value, or a missing closing V, gives a red
// "0.0V". Locally, 16.0 is not low and 15.9 is. The remote side at 17.0 is black when
// gRemoteLowBatt is 16.0 and red when it is 17.5.
INSTANTIATE_TEST_SUITE_P(
    Replies, VoltageText,
    ::testing::Values(
        VoltageCase{"TwoValuesShowTheSecond", kLocalSide, 16.0f, "BATT=12.1V XMIT=18.3V", "18.3V",
                    platform::kBlack},
        VoltageCase{"SingleValueIsZero", kLocalSide, 16.0f, "XMIT=18.3V", "0.0V", platform::kRed},
        VoltageCase{"NoClosingVIsZero", kLocalSide, 16.0f, "XMIT=18.3", "0.0V", platform::kRed},
        VoltageCase{"NoSecondClosingVIsZero", kLocalSide, 16.0f, "B=12.1V X=18.3", "0.0V", platform::kRed},
        VoltageCase{"LocalSixteenIsNotLow", kLocalSide, 16.0f, "B=12.1V X=16.0V", "16.0V", platform::kBlack},
        VoltageCase{"LocalJustBelowSixteenIsLow", kLocalSide, 16.0f, "B=12.1V X=15.9V", "15.9V",
                    platform::kRed},
        VoltageCase{"PlainRemoteModemAt17", kRemoteSide, 16.0f, "B=12.1V X=17.0V", "17.0V", platform::kBlack},
        VoltageCase{"ReleaseAt17IsLow", kRemoteSide, 17.5f, "B=12.1V X=17.0V", "17.0V", platform::kRed},
        // A local reply without any value asks nothing of the remote unit.
        VoltageCase{"LocalWithoutValueIsUnreadable", kLocalSide, 16.0f, "ERROR", "--.-V", platform::kBlack}),
    testing_support::CaseName());

TEST_F(VoltageText, ParserNeverTurnsALabelBlack) {
    main().lblBatt[1]->setForeColor(platform::kRed);
    ParseBatteryVoltage("B=12.1V X=18.3V", kLocalSide);
    EXPECT_EQ(main().lblBatt[1]->foreColor(), platform::kRed);
}

// A "Too busy" reply returns false on both sides and leaves the caption untouched, even though it
// holds a V-terminated value.
TEST_F(VoltageText, TooBusyShowsNothing) {
    for (int16_t side : {kLocalSide, kRemoteSide}) {
        platform::Label& label = *main().lblBatt[side == kLocalSide ? 1 : 3];
        label.setCaption("17.1V");
        EXPECT_FALSE(ParseBatteryVoltage("Too busy V=1V", side));
        EXPECT_EQ(label.caption(), "17.1V");
    }
}

}  // namespace
}  // namespace operations_test
