// The serial word and handshaking taken apart and built, the bands, and the speed-of-sound texts.
#include "config/serial_word.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "config/frequency_band.h"
#include "config/frm_range_units.h"

namespace {

// baud is the option index from 0 to 4, and nullopt when the speed code in S3 has no option.
struct WordCase {
    const char* name;
    int16_t s3;
    std::optional<int> baud;
    bool rs422;
    bool echo;
};

class SerialWordTest : public ::testing::TestWithParam<WordCase> {};

// Where S3 has a speed option, the word is rebuilt from the split parts and must equal the
// original S3.
TEST_P(SerialWordTest, SplitsIntoTheOptionsAndBuildsBack) {
    const WordCase& c = GetParam();
    const SerialWordOptions options = SplitSerialWord(c.s3);
    EXPECT_EQ(options.baud, c.baud);
    EXPECT_EQ(options.rs422, c.rs422);
    EXPECT_EQ(options.echo, c.echo);
    if (c.baud) {
        EXPECT_EQ(SerialWord(SpeedCode(*c.baud), c.rs422, c.echo), c.s3);
    }
}

// The rows read S3 as a speed code plus 8 for RS-422 plus 128 for echo. 137 = 128 + 8 + 1 is echo,
// RS-422 and code 1, which is option 2 (4800). 11 = 8 + 3 is RS-422 at code 3, which is option 0
// (19200).
INSTANTIATE_TEST_SUITE_P(
    Words, SerialWordTest,
    ::testing::Values(WordCase{"code0_2400", 0, 3, false, false}, WordCase{"code1_4800", 1, 2, false, false},
                      WordCase{"code2_9600", 2, 1, false, false}, WordCase{"code3_19200", 3, 0, false, false},
                      WordCase{"code5_1200", 5, 4, false, false},
                      WordCase{"code4_names_no_speed", 4, std::nullopt, false, false},
                      WordCase{"code6_names_no_speed", 6, std::nullopt, false, false},
                      WordCase{"code7_rs422_echo", 7 + 8 + 128, std::nullopt, true, true},
                      WordCase{"rs422_4800_echo", 137, 2, true, true},
                      WordCase{"rs422_19200", 11, 0, true, false},
                      WordCase{"echo_9600", 130, 1, false, true}),
    testing_support::CaseName());

// Options run from fastest to slowest: option 0 is code 3 (19200), and option 4 is code 5 (1200).
TEST(SpeedCodeTest, EachOptionNamesItsCode) {
    const int16_t codes[kBaudOptions] = {3, 2, 1, 0, 5};
    for (int option = 0; option < kBaudOptions; ++option)
        EXPECT_EQ(SpeedCode(option), codes[option]) << option;
}

// Modem S11 counts 1 and 2 both map to port value 2, 3 maps to 1, and a count outside these (9)
// maps to 0.
TEST(PortHandshakingTest, ModemCountMapsToThePortCount) {
    EXPECT_EQ(PortHandshaking(0), 0);
    EXPECT_EQ(PortHandshaking(1), 2);
    EXPECT_EQ(PortHandshaking(2), 2);
    EXPECT_EQ(PortHandshaking(3), 1);
    EXPECT_EQ(PortHandshaking(9), 0);
}

// Values are clamped into 0 to count - 1. With five options, -1 shows option 0 and 9 shows option
// 4.
TEST(NearestOptionTest, OutsideValuesShowTheNearestOption) {
    EXPECT_EQ(NearestOption(-1, 5), 0);
    EXPECT_EQ(NearestOption(2, 5), 2);
    EXPECT_EQ(NearestOption(9, 5), 4);
}

// Looking a band up by its code and by its number must give the same band for every table entry.
// Band 0 and code 57 find nothing.
TEST(FrequencyBandTest, CodesAndNumbersFindTheSameBand) {
    for (const FrequencyBand& b : kFrequencyBands) {
        ASSERT_TRUE(BandByCode(b.code));
        EXPECT_EQ(BandByCode(b.code)->band, b.band);
        EXPECT_EQ(BandByNumber(b.band)->code, b.code);
    }
    EXPECT_FALSE(BandByNumber(0));
    EXPECT_FALSE(BandByCode(57));
    EXPECT_STREQ(BandByNumber(4)->panel, "RLS 7-10K BAND");
    EXPECT_EQ(BandByNumber(3)->code, 156);
}

struct SpeedCase {
    const char* name;
    const char* text;
    std::optional<float> speed;
};

class SoundSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

// Only a leading positive number counts: "1490m/s" gives 1490, while letters, "-5", "0" and the
// empty text give nothing.
TEST_P(SoundSpeedTest, OnlyAPositiveLeadingNumberIsASpeed) {
    EXPECT_EQ(SoundSpeedFromText(GetParam().text), GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SoundSpeedTest,
    ::testing::Values(SpeedCase{"decimal", "1480.5", 1480.5f}, SpeedCase{"blanks", " 1500 ", 1500.0f},
                      SpeedCase{"trailing_unit", "1490m/s", 1490.0f},
                      SpeedCase{"letters", "abc", std::nullopt}, SpeedCase{"negative", "-5", std::nullopt},
                      SpeedCase{"zero", "0", std::nullopt}, SpeedCase{"empty", "", std::nullopt}),
    testing_support::CaseName());

// The text keeps at least two decimals, and a third appears when the value has one: 1480.125 shows
// all three.
TEST(SoundSpeedTextTest, TwoToThreeDecimals) {
    EXPECT_EQ(SoundSpeedText(1500.0f), "1500.00");
    EXPECT_EQ(SoundSpeedText(1480.5f), "1480.50");
    EXPECT_EQ(SoundSpeedText(1480.125f), "1480.125");
}

}  // namespace
