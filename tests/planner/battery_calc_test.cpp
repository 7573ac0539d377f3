// The planner's calculations against figures worked out by hand (in single precision, each stored value
// rounded as the calculations keep it), and the exact texts and styles of their reports.
#include "planner/battery_calc.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"
#include "platform/dialogs.h"

namespace {

using Calc = std::function<std::optional<PlannerReport>(const PlannerInputs&)>;

constexpr float kFullPowerAmps = 1.0f;
constexpr float kLevel4Amps = 0.25f;
constexpr float kStandbyAmps = 0.0005f;

// A deployment at full power with an 18 A-h alkaline pack at 21 degrees; cases change what they need.
PlannerInputs Base() {
    PlannerInputs in;
    in.temperature = 21;
    in.alkaline = true;
    in.capacity = 18;
    in.txCurrent = kFullPowerAmps;
    in.standbyCurrent = kStandbyAmps;
    return in;
}

PlannerInputs Upload(double bytes, double bitRate, double days = 0) {
    PlannerInputs in = Base();
    in.uploadBytes = bytes;
    in.bitRate = bitRate;
    in.days = days;
    return in;
}

PlannerInputs Messages(double bytes, double minutes, double bitRate, double days = 0) {
    PlannerInputs in = Base();
    in.messageBytes = bytes;
    in.intervalMinutes = minutes;
    in.bitRate = bitRate;
    in.days = days;
    return in;
}

PlannerInputs With(PlannerInputs in, const std::function<void(PlannerInputs&)>& change) {
    change(in);
    return in;
}

PlannerInputs Pack(PlannerInputs in, float capacity, int temperature, bool alkaline = true) {
    in.capacity = capacity;
    in.temperature = temperature;
    in.alkaline = alkaline;
    return in;
}

const std::string CR = "\r";
const std::string kIntervalZero = "Message Interval Cannot be Set to 0";

std::string Lasts(const std::string& capacity, int days) {
    return "Standard " + capacity + " A-HR Alkaline Pack will last for " + std::to_string(days) + " Days";
}
std::string Enough(const std::string& required, const std::string& capacity) {
    return required + " A-HRs Required," + CR + "Can Be Deployed with Standard " + capacity +
           " A-HR Alkiline Pack";
}
std::string TooLittle(const std::string& required, const std::string& capacity) {
    return required + " A-HRs Required," + CR + "Standard " + capacity +
           " A-HR Alkaline Pack Has Insufficient Capacity" + CR + "Recommend External Pack";
}
std::string Derated(const std::string& required, const std::string& capacity, const std::string& derated,
                    bool enough) {
    return required + " A-HRs Required," + CR + "Standard " + capacity +
           " A-HR Alkaline Pack Has been derated for temperature to " + derated + " A-HRs" + CR +
           (enough ? "Can Be Deployed with Standard Alkaline Pack"
                   : "Has Insufficient Capacity Recommend External Pack");
}

struct CalcCase {
    const char* name;
    Calc calc;
    PlannerInputs in;
    std::string text;
    int style;
};

std::ostream& operator<<(std::ostream& os, const CalcCase& c) {
    return os << c.name;
}

class Calculations : public ::testing::TestWithParam<CalcCase> {};

TEST_P(Calculations, ReportTheWorkedFigure) {
    const CalcCase& c = GetParam();
    const auto report = c.calc(c.in);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->text, c.text);
    EXPECT_EQ(report->style, c.style);
    EXPECT_EQ(report->title, c.text == kIntervalZero ? "Kestrovin PC" : "Battery Calculation");
}

constexpr int kOk = platform::vbOKOnly;
constexpr int kWarning = platform::vbExclamation;

// 1000000 bytes: 245 blocks, 1009800 bytes, 0.935 h on air at 2400 bit/s.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Calculations,
    ::testing::Values(
        // R = 1.2945: enough for the warm standard pack.
        CalcCase{"FileCapacityWarm", CalcUploadConsumption, Upload(1000000, 2400, 30), Enough("1.3", " 18"),
                 kOk},
        // 102 bytes a message, 0.000522 h each, 1440 messages, 0.752 h on air: R = 0.3076.
        CalcCase{"MessageCapacity", CalcMessageConsumption,
                 With(Messages(100, 10, 1200, 10), [](PlannerInputs& in) { in.txCurrent = kLevel4Amps; }),
                 Enough("0.3", " 18"), kOk},
        // 28 A-h at 0 degrees keep 21.0 A-h: L = 40130.9 h.
        CalcCase{"FileLengthCold", CalcUploadLife, Pack(Upload(1000000, 2400), 28, 0), Lasts(" 28", 1672),
                 kOk},
        // q = 319.15, 44.0 h on air: L = 14043.1 h.
        CalcCase{"MessageLength", CalcMessageLife,
                 With(Messages(100, 10, 1200), [](PlannerInputs& in) { in.txCurrent = kLevel4Amps; }),
                 Lasts(" 18", 585), kOk},
        // 3907 blocks, 14.96 h on air: R = 15.31 against 13.5 A-h left at 0 degrees.
        CalcCase{"BigFileCold", CalcUploadConsumption, Pack(Upload(16000000, 2400, 30), 18, 0),
                 Derated("15.3", " 18", "13.5", false), kWarning}),
    testing_support::CaseName());

INSTANTIATE_TEST_SUITE_P(
    ReportRows, Calculations,
    ::testing::Values(
        // 7325 blocks, 28.05 h on air: R = 28.395.
        CalcCase{"WarmTooLittle", CalcUploadConsumption, Upload(30000000, 2400, 30), TooLittle("28.4", " 18"),
                 kWarning},
        CalcCase{"ColdEnough", CalcUploadConsumption, Pack(Upload(1000000, 2400, 30), 18, 0),
                 Derated("1.3", " 18", "13.5", true), kOk},
        // Lithium is not derated, and its report reads as for a warm pack.
        CalcCase{"LithiumCapacityCold", CalcUploadConsumption, Pack(Upload(16000000, 2400, 30), 18, 0, false),
                 Enough("15.3", " 18"), kOk},
        CalcCase{"LithiumLengthCold", CalcUploadLife, Pack(Upload(1000000, 2400), 28, 0, false),
                 Lasts(" 28", 2255), kOk},
        CalcCase{"CustomPack", CalcUploadLife, Pack(Upload(1000000, 2400), 40.5f, 21), Lasts(" 40.5", 3297),
                 kOk}),
    testing_support::CaseName());

// At 1 bit/s each 40 bytes of a block are 0.089 h on air, so the block counts show in the results.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Calculations,
    ::testing::Values(
        // Capacity: 0 bytes no block, 4096 bytes one (R = 0.9995 * 4136 / 450), 4097 bytes two.
        CalcCase{"CapacityNoBytes", CalcUploadConsumption, Upload(0, 1), Enough("0.0", " 18"), kOk},
        CalcCase{"CapacityOneBlock", CalcUploadConsumption, Upload(4096, 1), Enough("9.2", " 18"), kOk},
        CalcCase{"CapacityTwoBlocks", CalcUploadConsumption, Upload(4097, 1), Enough("9.3", " 18"), kOk},
        // Length: 0 bytes one block (L = 36000 - 1999 * 40 / 450), 4095 one, 4096 two.
        CalcCase{"LengthNoBytes", CalcUploadLife, Upload(0, 1), Lasts(" 18", 1492), kOk},
        CalcCase{"LengthOneBlock", CalcUploadLife, Upload(4095, 1), Lasts(" 18", 734), kOk},
        CalcCase{"LengthTwoBlocks", CalcUploadLife, Upload(4096, 1), Lasts(" 18", 727), kOk},
        // Messages: 256 bytes one block, 257 two (144 messages in 0.1 days, 1 a minute).
        CalcCase{"MessageOneBlock", CalcMessageConsumption, Messages(256, 1, 1, 0.1),
                 TooLittle("82.6", " 18"), kWarning},
        CalcCase{"MessageTwoBlocks", CalcMessageConsumption, Messages(257, 1, 1, 0.1),
                 TooLittle("83.5", " 18"), kWarning}),
    testing_support::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Edges, Calculations,
    ::testing::Values(
        // 0-byte messages still cost 1.2 s each: 144000 messages are 48 h on air in 100 days.
        CalcCase{"EmptyMessagesCapacity", CalcMessageConsumption, Messages(0, 1, 1200, 100),
                 TooLittle("49.2", " 18"), kWarning},
        // ... but no air time at all for the length: 18 A-h at standby last 36000 h.
        CalcCase{"EmptyMessagesLength", CalcMessageLife, Messages(0, 10, 1200), Lasts(" 18", 1500), kOk},
        CalcCase{"IntervalZeroCapacity", CalcMessageConsumption, Messages(100, 0, 1200, 10), kIntervalZero,
                 kWarning},
        CalcCase{"IntervalZeroLength", CalcMessageLife, Messages(100, 0, 1200), Lasts(" 18", 0), kOk},
        // 224 h on air at full power need far more than the pack: a negative length is 0 days.
        CalcCase{"TransmitLoadBeyondThePack", CalcUploadLife, Upload(100000, 1), Lasts(" 18", 0), kOk},
        CalcCase{"NoPack", CalcUploadLife, Pack(Upload(0, 1200), 0, 21), Lasts(" 0", 0), kOk}),
    testing_support::CaseName());

TEST(DeratingFactor, IsExactlyOneAt21DegreesAndBelowOneUnder) {
    PlannerInputs in = Base();
    // At 21 degrees a requirement equal to the pack is enough; a hair more is not.
    EXPECT_EQ(ReportCapacityRequired(18.0f, in).text, Enough("18.0", " 18"));
    EXPECT_EQ(ReportCapacityRequired(18.0001f, in).text, TooLittle("18.0", " 18"));
    // At 20 degrees 18 A-h keep 17.79, shown as 17.8, and 17.8 needed is already too much.
    in.temperature = 20;
    const PlannerReport report = ReportCapacityRequired(17.8f, in);
    EXPECT_EQ(report.text, Derated("17.8", " 18", "17.8", false));
    EXPECT_EQ(report.style, platform::vbExclamation);
    EXPECT_EQ(ReportCapacityRequired(17.78f, in).text, Derated("17.8", " 18", "17.8", true));
    in.temperature = -20;
    EXPECT_EQ(ReportCapacityRequired(1.0f, in).text, Derated("1.0", " 18", "9.2", true));
}

TEST(DeratingFactor, LeavesAnEmptyPackUnchanged) {
    // Nothing derated equals nothing: the report reads as for a warm pack.
    PlannerInputs in = Pack(Base(), 0, -20);
    EXPECT_EQ(ReportCapacityRequired(0.5f, in).text, TooLittle("0.5", " 0"));
}

// --- figures that cannot be kept

struct FailureCase {
    const char* name;
    Calc calc;
    PlannerInputs in;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) {
    return os << c.name;
}

class Overflow : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Overflow, GivesNoReport) {
    EXPECT_EQ(GetParam().calc(GetParam().in), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Overflow,
    ::testing::Values(
        FailureCase{"FileBeyondSinglePrecision", CalcUploadConsumption, Upload(1e300, 2400, 1)},
        FailureCase{"DaysBeyondSinglePrecision", CalcMessageConsumption, Messages(10, 10, 2400, 1e300)},
        // The length calculations round the size to a whole number first.
        FailureCase{"FileBeyond32Bits", CalcUploadLife, Upload(3e9, 2400)},
        FailureCase{"MessageBeyond32Bits", CalcMessageLife, Messages(3e9, 10, 2400)},
        // 1e38 A-h at standby current: 2e41 h.
        FailureCase{"HoursBeyondSinglePrecision", CalcUploadLife, Pack(Upload(0, 2400), 1e38f, 21, false)},
        // 1.5e6 A-h last 3e9 h, beyond the whole number the days are counted from.
        FailureCase{"HoursBeyond32Bits", CalcMessageLife, Pack(Messages(0, 10, 2400), 1.5e6f, 21)}),
    testing_support::CaseName());

TEST(WholeNumber, RoundsHalvesToEvenWithin32Bits) {
    EXPECT_EQ(WholeNumber(2.5), 2);
    EXPECT_EQ(WholeNumber(-0.5), 0);
    EXPECT_EQ(WholeNumber(2147483647.0), 2147483647);
    EXPECT_EQ(WholeNumber(2147483647.6), std::nullopt);
    EXPECT_EQ(WholeNumber(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(WholeNumber(-2147483649.0), std::nullopt);
}

}  // namespace
