// The tone tool's lists, setting replies, typed turnaround, command lines and the transponder report, as
// values without a window.
#include "release/fsk_tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "link/vb_text.h"

namespace {

// The two tone lists exist only for the "Quenvar" name, and any other name gives empty lists. The
// frequencies run from 7.00 to 15.00 kHz: at quarter-kilohertz steps that makes (15 − 7) / 0.25 +
// 1 = 33 entries, and each code is the value in hertz, e.g. 7.00 gives 7000.
TEST(FskLists, FrequenciesDurationsAndGates) {
    const auto f = FrequencyEntries("Quenvar");
    ASSERT_EQ(f.size(), 33u);
    EXPECT_EQ(f.front().text, "7.00");
    EXPECT_EQ(f.front().code, 7000);
    EXPECT_EQ(f[1].text, "7.25");
    EXPECT_EQ(f[2].text, "7.50");
    EXPECT_EQ(f.back().text, "15.00");
    EXPECT_EQ(f.back().code, 15000);

    const auto c = CommandEntries("Quenvar");
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c.front().text, "A");
    EXPECT_EQ(c.back().text, "M");

    EXPECT_TRUE(FrequencyEntries("Other").empty());
    EXPECT_TRUE(CommandEntries("Other").empty());

    const auto d = DurationEntries();
    ASSERT_EQ(d.size(), 9u);
    EXPECT_EQ(d.front().text, "4");
    EXPECT_EQ(d.back().code, 12);

    // Each gate code is twice the shown gate, so codes 7 to 64 give 64 − 7 + 1 = 58 entries, from
    // "3.5" to "32.0".
    const auto g = RangeGateEntries();
    ASSERT_EQ(g.size(), 58u);
    EXPECT_EQ(g.front().text, "3.5");
    EXPECT_EQ(g.front().code, 7);
    EXPECT_EQ(g[1].text, "4.0");
    EXPECT_EQ(g.back().text, "32.0");
    EXPECT_EQ(g.back().code, 64);
    // An odd code ends in ".5" and an even one in ".0", e.g. code 9 shows "4.5" and code 8 shows
    // "4.0".
    for (const auto& e : g)
        EXPECT_EQ(e.text, e.code % 2 ? std::to_string(e.code / 2) + ".5" : std::to_string(e.code / 2) + ".0");
}

// `read` is the parser's raw result; `shown` is the value after the default stands in for an empty
// read and the range check is applied.
struct SettingCase {
    const char* reply;
    std::optional<int16_t> read;  // nothing: the reply carries no value
    int16_t shown;
};

// Values outside 4..12, such as 3, 13, 20 and 999, are still read but shown as 8, and so is an
// empty read. "S51=0123" reads 12, so only three digits count, and a bare "008" reads as well.
TEST(FskSettings, ToneDurationFromTheFifthCharacter) {
    const SettingCase cases[] = {
        {"S51=008\r\n", 8, 8}, {"S51=004", 4, 4},   {"S51=012", 12, 12}, {"S51=003", 3, 8},
        {"S51=013", 13, 8},    {"S51=020", 20, 8},  {"S51=ab7", {}, 8},  {"OK", {}, 8},
        {"S51=-05", {}, 8},    {"S51=999", 999, 8}, {"S51=8\r\n", 8, 8}, {"008\r\n", 8, 8},
        {"S51=0123", 12, 12},
    };
    for (const auto& c : cases) {
        // First the raw read is checked, then the shown value after the default fallback and the
        // range check.
        EXPECT_EQ(ToneDurationFromReply(c.reply), c.read) << c.reply;
        EXPECT_EQ(ToneDurationOrDefault(ToneDurationFromReply(c.reply).value_or(kDefaultToneDuration)),
                  c.shown)
            << c.reply;
    }
}

// The gate is shown only within 7..64, the range of the gate list; anything else shows 26. "S07="
// with no digits reads nothing.
TEST(FskSettings, RangeGateIsTheNumberAfterTheEqualsSign) {
    const SettingCase cases[] = {
        {"S07=026\r\n", 26, 26}, {"S07=064", 64, 64}, {"S07=065", 65, 26},
        {"S07=006", 6, 26},      {"S07=007", 7, 7},   {"026", 26, 26},
        {"ERROR", {}, 26},       {"S07=", {}, 26},    {"S07=140", 140, 26},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RangeGateFromReply(c.reply), c.read) << c.reply;
        EXPECT_EQ(RangeGateOrDefault(RangeGateFromReply(c.reply).value_or(kDefaultRangeGate)), c.shown)
            << c.reply;
    }
}

// The register holds tenths of a millisecond, so "S40=153" is 15.3 ms. An unreadable reply gives
// 0, which is shown as ".0" with no leading zero.
TEST(FskSettings, TurnaroundReadInTenthsAndShownWithOneDecimal) {
    struct Case {
        const char* reply;
        float ms;
        const char* shown;
    };
    const Case cases[] = {
        {"S40=150\r\n", 15.0f, "15.0"}, {"S40=153", 15.3f, "15.3"}, {"S40=000", 0.0f, ".0"},
        {"S40=999", 99.9f, "99.9"},     {"S40=xyz", 0.0f, ".0"},    {"", 0.0f, ".0"},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(TurnaroundFromReply(c.reply), c.ms) << c.reply;
        EXPECT_EQ(TurnaroundShown(TurnaroundFromReply(c.reply)), c.shown) << c.reply;
    }
}

// The leading number is read and trailing text is dropped ("7.5ms" gives 7.5); no number at all
// gives 0. Rounding to one decimal comes before the 0..99.9 check: "99.95" rounds up and is
// refused, while "-0.04" rounds to 0 and is accepted. Overflowing input like "1e999" is refused.
TEST(FskSettings, TypedTurnaroundRoundedToOneDecimalWithin0To99_9) {
    struct Case {
        const char* typed;
        std::optional<float> ms;
    };
    const Case cases[] = {
        {"99.9", 99.9f}, {"99.95", std::nullopt}, {"-1", std::nullopt},    {"", 0.0f},
        {"abc", 0.0f},   {"7.5ms", 7.5f},         {"12.34", 12.3f},        {".0", 0.0f},
        {" 15 ", 15.0f}, {"100", std::nullopt},   {"1e999", std::nullopt}, {"1e999abc", std::nullopt},
        {"-0.04", 0.0f},
    };
    for (const auto& c : cases) {
        const auto t = TypedTurnaround(c.typed);
        ASSERT_EQ(t.has_value(), c.ms.has_value()) << c.typed;
        EXPECT_FLOAT_EQ(t.value_or(0.0f), c.ms.value_or(0.0f)) << c.typed;
    }
    // TurnaroundTenths gives back the register value, e.g. 12.3 ms becomes 123.
    EXPECT_EQ(TurnaroundTenths(12.3f), 123);
    EXPECT_EQ(TurnaroundTenths(99.9f), 999);
    EXPECT_EQ(TurnaroundTenths(0.0f), 0);
}

TEST(FskLines, ToneInterrogationAndLog) {
    EXPECT_EQ(ToneCommandLine(kVendorCode, "12000", "C"), "AT%Q12000,C");
    EXPECT_EQ(InterrogationLine("7250"), "ATN7250");
    EXPECT_EQ(InterrogationLogLine(13 * 3600 + 5 * 60 + 9.7, "7250"),
              "[13:05:09]  interrogating @ 7.25 kHz\r\n");
    EXPECT_EQ(InterrogationLogLine(0, "12000"), "[00:00:00]  interrogating @ 12.00 kHz\r\n");
}

// --- the report

std::string entry(const std::string& kHz, const std::string& ms) {
    // Builds one transponder reply entry: frequency text, "kHz  ", travel time, "ms".
    return kHz + "kHz  " + ms + "ms\r\n";
}

struct ReportCase {
    const char* name;
    std::string reply;
    std::string report;
};

// At 1500 m/s a 1000 ms travel time gives 750 m, written with four digits as "0750m". Rows come
// out in ascending frequency. Entries outside 7..15 kHz are counted but not listed, so only "\r\n"
// remains. "No response received!" appears only when no entry is found at all.
TEST(FskReport, RepliesBecomeTheReport) {
    const std::string end = "\r\n";
    const ReportCase cases[] = {
        {"worked example", "\r\n" + entry(" 7.2", "2000") + entry(" 7.2", "2010") + entry("12.0", "1000"),
         "   07.25 kHz: 2 pings, range = 1500m\r\n   12.00 kHz: 1 pings, range = 0750m\r\n" + end},
        {"7.3 and 7.0", entry(" 7.3", "100") + entry(" 7.0", "100"),
         "   07.00 kHz: 1 pings, range = 0075m\r\n   07.35 kHz: 1 pings, range = 0075m\r\n" + end},
        {"15.0", entry("15.0", "20000"), "   15.00 kHz: 1 pings, range = 15000m\r\n" + end},
        {"first reply 0 ms", entry(" 9.5", "0") + entry(" 9.5", "400"),
         "   09.50 kHz: 2 pings, range = 0300m\r\n" + end},
        {"range 0 written 0000", entry("10.0", "0"), "   10.00 kHz: 1 pings, range = 0000m\r\n" + end},
        {"no entry", "\r\nOK\r\n", "   No response received!\r\n" + end},
        {"empty", "", "   No response received!\r\n" + end},
        {"only below 7 kHz", entry(" 6.5", "500"), end},
        {"out of the table counts but is not listed", entry("15.1", "500") + entry("-1.0", "500"), end},
        {"cut off: the entries before it", entry("12.0", "1000") + "12.0kHz  20",
         "   12.00 kHz: 1 pings, range = 0750m\r\n" + end},
        {"lower-case tag is no entry", "12.0khz  1000ms", "   No response received!\r\n" + end},
        {"fewer than four characters before", "8kHz  1000ms",
         "   08.00 kHz: 1 pings, range = 0750m\r\n" + end},
        {"at the very start", "kHz  1000ms", end},  // no frequency: 0 kHz, counted, not listed
        {"text between entries", vb::Concat("x", entry("12.0", "1000"), "noise", entry("12.0", "5")),
         "   12.00 kHz: 2 pings, range = 0750m\r\n" + end},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranspondReport(ScanTranspondReplies(c.reply, 1500.0f)), c.report) << c.name;
}

// 60000 ms at 1500 m/s gives 45000 m, past 16 bits but kept in 32. Travel times too large for 32
// bits stop at the int32 maximum, and text that is not a number gives 0 m. Each case still counts
// one ping.
TEST(FskReport, AbsurdTravelTimesNeitherOverflowNorStop) {
    struct Case {
        const char* name;
        std::string ms;
        float speed;
        int32_t range;
    };
    const Case cases[] = {
        {"beyond 16 bits", "60000", 1500.0f, 45000},
        {"high speed of sound", "40000", 1600.0f, 32000},
        {"negative", "-2000", 1500.0f, -1500},
        {"huge", "1e300", 1500.0f, std::numeric_limits<int32_t>::max()},
        {"beyond double", "1e999", 1500.0f, std::numeric_limits<int32_t>::max()},
        {"no number", "abc", 1500.0f, 0},
    };
    for (const auto& c : cases) {
        const TranspondTable t = ScanTranspondReplies(entry("12.0", c.ms), c.speed);
        // Row 120 is 12.0 kHz, since rows are indexed in tenths of a kilohertz.
        EXPECT_EQ(t.rows[120].range, c.range) << c.name;
        EXPECT_EQ(t.rows[120].count, 1) << c.name;
        EXPECT_FALSE(TranspondReport(t).empty()) << c.name;
    }
    EXPECT_EQ(TranspondReport(ScanTranspondReplies(entry("12.0", "-2000"), 1500.0f)),
              "   12.00 kHz: 1 pings, range = -1500m\r\n\r\n");
    // A frequency beyond any float: no row, no crash.
    EXPECT_EQ(ScanTranspondReplies(entry("9e99", "1"), 1500.0f).total, 1);
}

// " 7.2" lands in row 72 directly, and so does the half-way 72.5 after rounding.
TEST(FskReport, RowsAreTenthsOfAKilohertzRoundedHalfToEven) {
    const TranspondTable t = ScanTranspondReplies(entry(" 7.2", "1") + entry(" 7.25", "1"), 1500.0f);
    // The four characters before the second "kHz  " are "7.25": row 72.5 goes to 72, halves to even.
    EXPECT_EQ(t.rows[72].count, 2);
}

}  // namespace
