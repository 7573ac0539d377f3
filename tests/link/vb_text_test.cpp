// The number and text conventions every reply parser and display relies on.
#include "link/vb_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Val reads the longest number at the start of the text. Blanks, tabs and line feeds are skipped
// even between digits, so "1 2" gives 12, but a carriage return ends the number. Only one sign is
// taken. D marks an exponent just as E does. &H reads hex and &O reads octal. Any other & prefix
// gives 0, and so does a hex prefix with no hex digit after it.
TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  42", 42},
        {"1 2", 12},
        {"\t7\n5", 75},
        {"- 5", -5},
        {"+3", 3},
        {"--3", 0},
        {"\r5", 0},  // a carriage return is not skipped
        {"1.5", 1.5},
        {".5", 0.5},
        {"-.25", -0.25},
        {"5.", 5},
        {".", 0},
        {"1.2.3", 1.2},
        {"1E3", 1000},
        {"1e-2", 0.01},
        {"2.5E+1x", 25},
        {"1E", 1},
        {"1E+", 1},
        {"3D2", 300},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&H", 0},
        {"&HG", 0},
        {"&O17", 15},
        {"&X1", 0},
        {"050", 50},
        {"12 V", 12},
        {"1E999", std::numeric_limits<double>::max()},
        {"-1E999", -std::numeric_limits<double>::max()},
        {"1E-999", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value) << '"' << c.text << '"';
}

// Unlike Val, Number accepts a text only when all of it, apart from blanks around it, is one
// number. An empty text, blanks alone, trailing letters or a lone sign give nullopt.
TEST(Number, AcceptsOnlyAWholeNumberText) {
    EXPECT_EQ(vb::Number(" 1"), 1.0);
    EXPECT_EQ(vb::Number("10 "), 10.0);
    EXPECT_EQ(vb::Number("&H0A"), 10.0);
    EXPECT_EQ(vb::Number(""), std::nullopt);
    EXPECT_EQ(vb::Number("   "), std::nullopt);
    EXPECT_EQ(vb::Number("COM1"), std::nullopt);
    EXPECT_EQ(vb::Number("1x"), std::nullopt);
    EXPECT_EQ(vb::Number("-"), std::nullopt);
}

// CInt and CLng round exact halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while
// values just off the half round to the nearer whole.
TEST(Rounding, HalvesGoToEvenAndLimitsHold) {
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2},  {-3.5, -4}, {0.5, 0},
                          {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(vb::CInt(c.x), c.expected) << c.x;
        EXPECT_EQ(vb::CLng(c.x), c.expected) << c.x;
    }
    // Results outside the type are held at its limits. For example, 32767.5 rounds to 32768, which
    // is then held at 32767. NaN gives 0.
    EXPECT_EQ(vb::CInt(1e9), 32767);
    EXPECT_EQ(vb::CInt(-1e9), -32768);
    EXPECT_EQ(vb::CInt(32767.5), 32767);
    EXPECT_EQ(vb::CInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(vb::CLng(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(vb::CLng(-1e300), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(vb::CLng(2147483646.5), 2147483646);
    // CSng holds values beyond float range at plus or minus the largest float.
    EXPECT_EQ(vb::CSng(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(vb::CSng(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(vb::CSng(1480.5), 1480.5f);
}

// Str puts a blank before a number that is not negative, where the minus sign would stand. CStr
// and Dec put nothing there.
TEST(NumberForms, SignPositionAndPlainDecimal) {
    EXPECT_EQ(vb::Str(5), " 5");
    EXPECT_EQ(vb::Str(-5), "-5");
    EXPECT_EQ(vb::Str(0), " 0");
    EXPECT_EQ(vb::Str(1.5), " 1.5");
    EXPECT_EQ(vb::Str(-1.5), "-1.5");
    EXPECT_EQ(vb::Str(19200), " 19200");
    EXPECT_EQ(vb::Str(720896), " 720896");
    // The float prints as its shortest decimal digits, not as the double it widens to.
    EXPECT_EQ(vb::Str(1480.27f), " 1480.27");  // a single's digits, not its binary expansion
    EXPECT_EQ(vb::CStr(0.2125f), "0.2125");
    EXPECT_EQ(vb::Dec(-9), "-9");
    EXPECT_EQ(vb::Dec(12), "12");
}

// A 0 in a pattern always prints a digit, and a # prints one only when the number needs it. The
// whole part is never cut short, so 1234 with "000" gives "1234". A # in front of the point drops
// a zero whole part, so 0.5 gives ".50".
TEST(NumberForms, FixedPatterns) {
    struct Case {
        double x;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {7, "000", "007"},
        {1234, "000", "1234"},
        {12, "00", "12"},
        {0, "0", "0"},
        {2.5, "0", "3"},  // patterns round half away from zero
        {-2.5, "0", "-3"},
        {1480.27, "0.0", "1480.3"},
        {16.04, "0.0", "16.0"},
        {0.25, "0.0", "0.3"},
        {-0.04, "0.0", "0.0"},
        {7.25, "##.00", "7.25"},
        {15, "##.00", "15.00"},
        {0.5, "##.00", ".50"},
        {2.675, "##.00", "2.68"},  // rounded as written, though stored just below
        {15.3, "#####.0", "15.3"},
        {15, "#####.0", "15.0"},
        {0, "#####.0", ".0"},
        {1500, "0.#", "1500."},
        {1480.27f, "0.#", "1480.3"},
        {1480.04, "0.#", "1480."},
        {9.96, "0.#", "10."},
        {7.25, "00.00", "07.25"},
        {12, "00.00", "12.00"},
        {750, "#0000", "0750"},
        {12345, "#0000", "12345"},
        {0, "#0", "0"},
        {3, "#0", "3"},
        {99.96, "##.#", "100."},
        {1234.5678, "0.000", "1234.568"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Format(c.x, c.pattern), c.text) << c.x << " " << c.pattern;
}

// The argument is seconds since midnight. Fractions are dropped, and a full day wraps back to
// midnight, so 86461 gives 00:01:01.
TEST(NumberForms, TimeOfDay) {
    EXPECT_EQ(vb::FormatTime(0), "00:00:00");
    EXPECT_EQ(vb::FormatTime(13 * 3600 + 5 * 60 + 9.9), "13:05:09");
    EXPECT_EQ(vb::FormatTime(86399.5), "23:59:59");
    EXPECT_EQ(vb::FormatTime(86400 + 61), "00:01:01");
}

// Positions count from 1, and a range partly outside the text is cut to the part inside it. Start
// 0 with length 2 covers positions 0 and 1, so only "a" remains. Start -5 with length 3 ends
// before the text, giving "".
TEST(TextPieces, NeverThrowAndCountFromOne) {
    EXPECT_EQ(vb::Mid("S04=006", 5, 3), "006");
    EXPECT_EQ(vb::Mid("S04=12", 5, 3), "12");
    EXPECT_EQ(vb::Mid("abc", 2), "bc");
    EXPECT_EQ(vb::Mid("abc", 4, 1), "");
    EXPECT_EQ(vb::Mid("abc", 0, 2), "a");
    EXPECT_EQ(vb::Mid("abc", -5, 3), "");
    EXPECT_EQ(vb::Mid("abc", 2, 0), "");
    EXPECT_EQ(vb::Mid("abc", 1, std::numeric_limits<long>::max()), "abc");
    EXPECT_EQ(vb::Left("abc", 2), "ab");
    EXPECT_EQ(vb::Left("abc", 9), "abc");
    EXPECT_EQ(vb::Left("abc", -1), "");
    EXPECT_EQ(vb::Right("abc", 2), "bc");
    EXPECT_EQ(vb::Right("abc", 9), "abc");
    EXPECT_EQ(vb::Right("abc", 0), "");

    // InStr gives the 1-based position of the match, or 0 when there is none. A start below 1
    // counts as 1.
    EXPECT_EQ(vb::InStr("S00=050 S01=001", "S01="), 9);
    EXPECT_EQ(vb::InStr("abcabc", "abc", 2), 4);
    EXPECT_EQ(vb::InStr("abc", "x"), 0);
    EXPECT_EQ(vb::InStr("abc", "a", 0), 1);
    EXPECT_EQ(vb::InStr("abc", "c", 4), 0);
    EXPECT_EQ(vb::InStr("OK", "ok"), 0);  // case-sensitive
    // An empty search text is found at the start position, except in an empty text, where the
    // result is 0.
    EXPECT_EQ(vb::InStr("abc", "", 2), 2);
    EXPECT_EQ(vb::InStr("", ""), 0);

    // UCase changes only ASCII letters; other bytes pass unchanged.
    EXPECT_EQ(vb::UCase("Response not received \xe9"), "RESPONSE NOT RECEIVED \xe9");
    EXPECT_EQ(vb::Trim("  4f "), "4f");
    EXPECT_EQ(vb::Trim("\t4f\t"), "\t4f\t");  // only blanks
    EXPECT_EQ(vb::Trim("   "), "");
}

}  // namespace
