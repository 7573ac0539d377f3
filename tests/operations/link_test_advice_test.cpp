// The link test's box text and the test-report reader, without a window or a modem.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "case_name.h"
#include "operations/link_test.h"
#include "operations/test_report.h"

namespace operations_test {
namespace {

// The advice lines that the rows join after the error line. The Poor line is followed by one
// carriage return where the others have two. The low-gain forms of Fair and Poor drop "or
// Increasing Remote Power".
const std::string kVeryGood =
    "Sound Quality is Very Good\r\ryou may increase acoustic baud rate or decrease remote power\r";
const std::string kGood = "Sound Quality is Good\r\r";
const std::string kFairLowAgc = "Sound Quality is Fair\r\rTry Decreasing Acoustic Baud rate\r";
const std::string kFair =
    "Sound Quality is Fair\r\rTry Decreasing Acoustic Baud rate or Increasing Remote Power\r";
const std::string kPoorLowAgc = "Sound Quality is Poor\r\rTry Decreasing Acoustic Baud rate\r";
const std::string kPoor =
    "Sound Quality is Poor\rTry Decreasing Acoustic Baud rate or Increasing Remote Power\r";
// Added after the quality advice when the gain is low, whatever the quality.
const std::string kDistortion = "Decrease remote power to avoid distortion\r";
// When the modem could not synchronise, this is the whole of the box; no error line comes before
// it.
const std::string kNoSync =
    "Unable to synch with High Speed modulation. Recommend\rlowering the acoustic baud rate.\r";

// The rows give LinkFigures as the error count, signal-to-noise and gain, in that order.
// packetBytes sets the total bits as packetBytes * 8, so 256 gives 2048 and 32 gives 256.
struct AdviceCase {
    const char* name;
    LinkFigures figures;
    int packetBytes;
    std::string text;
};

class LinkTestAdvice_ : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(LinkTestAdvice_, BoxText) {
    const AdviceCase& c = GetParam();
    EXPECT_EQ(LinkTestAdvice(c.figures, c.packetBytes), c.text);
}

// With no errors, a signal-to-noise of 25.3 is Very Good, but 18.0 is only Good. Errors are judged
// against the total bits: 2 of 256 is Fair, 3 of 256 is Poor, and 8 of 800, exactly one hundredth,
// is already Poor. A gain of 2 or less, including a missing 0, adds the distortion line and
// switches Fair and Poor to their low-gain forms; 3 is not low. A signal-to-noise of 99.9 means no
// synchronisation, whatever the count.
INSTANTIATE_TEST_SUITE_P(
    Rules, LinkTestAdvice_,
    ::testing::Values(
        AdviceCase{
            "CleanAndLoud", {0, 25.3f, 40}, 256, " 0 bit errors out of 2048 total bits\r\r" + kVeryGood},
        AdviceCase{
            "Snr18IsOnlyGood", {0, 18.0f, 40}, 256, " 0 bit errors out of 2048 total bits\r\r" + kGood},
        AdviceCase{"CleanButDistorting",
                   {0, 12.0f, 2},
                   256,
                   " 0 bit errors out of 2048 total bits\r\r" + kGood + kDistortion},
        AdviceCase{
            "TwoOf256BitsIsFair", {2, 12.0f, 30}, 32, " 2 bit errors out of 256 total bits\r\r" + kFair},
        AdviceCase{"FairAndDistorting",
                   {2, 12.0f, 2},
                   32,
                   " 2 bit errors out of 256 total bits\r\r" + kFairLowAgc + kDistortion},
        AdviceCase{
            "ThreeOf256BitsIsPoor", {3, 12.0f, 30}, 32, " 3 bit errors out of 256 total bits\r\r" + kPoor},
        AdviceCase{"PoorAndDistorting",
                   {3, 12.0f, 1},
                   32,
                   " 3 bit errors out of 256 total bits\r\r" + kPoorLowAgc + kDistortion},
        AdviceCase{"RatioExactlyOneHundredthIsPoor",
                   {8, 12.0f, 30},
                   100,
                   " 8 bit errors out of 800 total bits\r\r" + kPoor},
        AdviceCase{"Agc3IsNotLow", {2, 12.0f, 3}, 32, " 2 bit errors out of 256 total bits\r\r" + kFair},
        AdviceCase{"NoSynchronisationSaysOnlyThat", {5, 99.9f, 0}, 256, kNoSync},
        AdviceCase{"NoSynchronisationWhateverTheCount", {0, 99.9f, 40}, 256, kNoSync},
        AdviceCase{"MissingFieldsGiveZeros",
                   {0, 0.0f, 0},
                   256,
                   " 0 bit errors out of 2048 total bits\r\r" + kGood + kDistortion}),
    testing_support::CaseName());

// Each optional field is empty when its tag was not read, and it holds 0 when the tag was read but
// no number followed it.
struct ReportCase {
    const char* name;
    std::string report;
    bool hasMod;
    std::optional<double> errors, snr, agc, speed;
};

class TestReportReader : public ::testing::TestWithParam<ReportCase> {};

TEST_P(TestReportReader, FieldsAfterTheirTags) {
    const ReportCase& c = GetParam();
    const TestReport r = ReadTestReport(c.report);
    EXPECT_EQ(r.hasMod, c.hasMod);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(r.snr, c.snr);
    EXPECT_EQ(r.agc, c.agc);
    EXPECT_EQ(r.speedKnots, c.speed);
}

// Tags are looked for only after MOD:, so an ERR: before it is missed. After MOD: the tags may
// come in any order. ERR: takes at most three characters (1234 reads 123) and AGC: at most two
// (456 reads 45). SPD: keeps its sign and a leading blank. Without MOD:, the search starts at the
// second character, so an ERR: at the very start is missed, but "xERR:003" reads 3.
INSTANTIATE_TEST_SUITE_P(Layout, TestReportReader,
                         ::testing::Values(ReportCase{"AllFields",
                                                      "\r\nMOD:FSK ERR:005 SNR:25.3 AGC:40 SPD:-1.25\r\n>",
                                                      true, 5, 25.3, 40, -1.25},
                                           ReportCase{"AnyOrder", "MOD:X SPD: 10.0 AGC:02 SNR:12.0 ERR:000>",
                                                      true, 0, 12.0, 2, 10.0},
                                           ReportCase{"TagsBeforeModAreNotRead", "ERR:007 MOD:X SNR:01.0>",
                                                      true, std::nullopt, 1.0, std::nullopt, std::nullopt},
                                           ReportCase{"ValueStopsAtItsWidth", "MOD:ERR:1234 AGC:456>", true,
                                                      123, std::nullopt, 45, std::nullopt},
                                           ReportCase{"NoNumberReadsZero", "MOD:ERR:--- SNR:abcd>", true, 0,
                                                      0, std::nullopt, std::nullopt},
                                           ReportCase{"WithoutModFromTheSecondCharacter", "ERR:003 SNR:10.0",
                                                      false, std::nullopt, 10.0, std::nullopt, std::nullopt},
                                           ReportCase{"WithoutModLaterTagsRead", "xERR:003>", false, 3,
                                                      std::nullopt, std::nullopt, std::nullopt}),
                         testing_support::CaseName());

}  // namespace
}  // namespace operations_test
