// The automatic configuration's rules as tables: the power level a gain asks for, the sweep's tags and
// codes, the count a report gives, the rate chosen, and the results window's power texts.
#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "operations/auto_baud.h"
#include "operations/auto_power.h"
#include "operations/frm_auto_con_res.h"

namespace operations_test {
namespace {

// One row of the gain table: the power level before the reading, the AGC reading from the report,
// and the level PowerLevelAfterAgc must return.
struct PowerCase {
    const char* name;
    int16_t level;
    int16_t agc;
    int16_t expected;
};

class PowerFromAgc : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerFromAgc, Level) {
    const PowerCase& c = GetParam();
    EXPECT_EQ(PowerLevelAfterAgc(c.level, c.agc), c.expected);
}

// At level 4 the rows mark the bands: a gain of 40 or more goes up two, 32 to 39 up one, 11 to 31
// stays, 6 to 10 down one, and 5 or less goes down two, including a missing reading of 0. Results
// are held within 1 to 8, so level 7 with gain 45 gives 8 rather than 9, and level 2 with gain 3
// gives 1 rather than 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, PowerFromAgc,
    ::testing::Values(PowerCase{"Agc45From7StopsAtFull", 7, 45, 8}, PowerCase{"Agc3From2StopsAtOne", 2, 3, 1},
                      PowerCase{"Agc40TwoUp", 4, 40, 6}, PowerCase{"Agc39OneUp", 4, 39, 5},
                      PowerCase{"Agc32OneUp", 4, 32, 5}, PowerCase{"Agc31Stays", 4, 31, 4},
                      PowerCase{"Agc11Stays", 4, 11, 4}, PowerCase{"Agc10OneDown", 4, 10, 3},
                      PowerCase{"Agc6OneDown", 4, 6, 3}, PowerCase{"Agc5TwoDown", 4, 5, 2},
                      PowerCase{"MissingAgcTwoDown", 4, 0, 2}, PowerCase{"FullStaysFull", 8, 60, 8},
                      PowerCase{"LowestStaysLowest", 1, 0, 1}),
    testing_support::CaseName());

TEST(SweepTags, PositionsAndCodesFromTheFastestDown) {
    // The tags run from the fastest rate down, so tags[p - 1] is the tag of sweep position p.
    const char* tags[] = {"$15360", "$10240", "$07680", "$05120", "$02560", "$02400",
                          "$01200", "$01066", "$00800", "$00600", "$00300"};
    for (int p = 1; p <= kSweepPositions; ++p) {
        EXPECT_EQ(SweepPosition(tags[p - 1]), p);
        // Each position's rate code falls by one as the rate slows: position 1 ($15360) is code
        // 13, and position 11 ($00300) is code 3.
        EXPECT_EQ(RateCodeOf(p), 14 - p);
    }
    // The slowest position is checked apart from the loop: its code is 2.
    EXPECT_EQ(RateCodeOf(kSlowestPosition), 2);
    // A tag not in the list, a word, or a tag with characters other than digits all give no
    // position.
    EXPECT_EQ(SweepPosition("$00140"), std::nullopt);
    EXPECT_EQ(SweepPosition("RESPON"), std::nullopt);
    EXPECT_EQ(SweepPosition("$1~3~0"), std::nullopt);
}

// One sweep report, with the error count and the signal-to-noise figure that ReadSweepReport must
// take from it.
struct ReadingCase {
    const char* name;
    std::string report;
    int16_t errors;
    int16_t snr;
};

class SweepReport : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(SweepReport, Count) {
    const ReadingCase& c = GetParam();
    const SweepReading r = ReadSweepReport(c.report);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.snr, c.snr);
}

// A report with MOD: but no ERR: counts 99, as an unheard rate, and so does one with neither tag.
// An ERR: without MOD: is still counted. Signal-to-noise is rounded, so 99.9 gives 100, and an
// error count of 2.5 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Reports, SweepReport,
    ::testing::Values(ReadingCase{"Counted", "\r\nMOD:X ERR:004 SNR:21.4>", 4, 21},
                      ReadingCase{"NoSynchronisationRoundsTo100", "MOD:X ERR:999 SNR:99.9>", 999, 100},
                      ReadingCase{"ModWithoutErrCountsUnheard", "MOD:X SNR:21.4>", 99, 21},
                      ReadingCase{"NeitherCountsUnheard", "garbage>", 99, 0},
                      ReadingCase{"ErrWithoutModCounted", "xx ERR:002>", 2, 0},
                      ReadingCase{"HalfRoundsToEven", "MOD: ERR:2.5>", 2, 0}),
    testing_support::CaseName());

// Fills the counts by sweep position from 1 upward and leaves slot 0 at zero; for example,
// Counts({5, 3, 0, ...}) puts 5 at position 1 ($15360) and 3 at position 2.
SweepCounts Counts(std::initializer_list<int16_t> byPosition) {
    SweepCounts counts{};
    int p = 1;
    for (const int16_t c : byPosition) counts[static_cast<size_t>(p++)] = c;
    return counts;
}

struct ChoiceCase {
    const char* name;
    SweepCounts counts;
    bool coprocessor;
    int16_t code;
};

class RateChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RateChoice, FastestWithoutErrors) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChooseRateCode(c.counts, c.coprocessor), c.code);
}

// The fastest position with no errors is chosen. In WorkedChoice positions 1 and 2 have errors, so
// position 3 gives code 14 - 3 = 11. In UnheardNeverChosen the first clean position is 7, giving
// code 7. Without the coprocessor, positions 1 to 5 are passed over, so the best is position 6
// ($02400, code 8). When no allowed position is clean, the code is 2.
INSTANTIATE_TEST_SUITE_P(
    Counts, RateChoice,
    ::testing::Values(
        ChoiceCase{"WorkedChoice", Counts({5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true, 11},
        ChoiceCase{"AllClean", Counts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true, 13},
        ChoiceCase{"NoneClean", Counts({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 99}), true, 2},
        ChoiceCase{"UnheardNeverChosen", Counts({99, 99, 2, 1, 1, 1, 0, 1, 1, 1, 1}), true, 7},
        ChoiceCase{"WithoutCoprocessorAtMost2400", Counts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false, 8},
        ChoiceCase{"WithoutCoprocessorFastCountsIgnored", Counts({0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0}), false,
                   6},
        ChoiceCase{"WithoutCoprocessorNoneClean", Counts({0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}), false, 2}),
    testing_support::CaseName());

// Level 8 is "Full". Each step below it is 3 dB, as (level - 8) * 3, so level 5 gives -9dB and
// level 1 gives -21dB. Level 0 means the level is unknown.
TEST(AutoConfigPowerText, FullOrDecibelsWithoutBlankOrLeftAsItWas) {
    EXPECT_EQ(AutoConfigPowerText(8), "Full");
    EXPECT_EQ(AutoConfigPowerText(5), "-9dB");
    EXPECT_EQ(AutoConfigPowerText(7), "-3dB");
    EXPECT_EQ(AutoConfigPowerText(1), "-21dB");
    EXPECT_EQ(AutoConfigPowerText(0), "not changed (level unknown)");
}

}  // namespace
}  // namespace operations_test
