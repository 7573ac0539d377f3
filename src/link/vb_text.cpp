/*
 * Reads numbers from text and writes them in fixed forms without the locale. Parsing goes through
 * a Cursor that skips blanks, tabs and line feeds. readNumber picks the radix reader after '&' and
 * the decimal reader otherwise, and its Reading gives Val the value and gives Number the digits
 * flag and end it checks. CInt and CLng round halves to even and then clamp; CStr and CStrDouble
 * share shortestForm, and Format rounds half away from zero on the digit string roundedDigits
 * builds.
 */
#include "link/vb_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace vb {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int octalDigit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// Walks a text the way the leading-number reading sees it: blanks, tabs and line feeds do not exist.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}
    // peek moves past ignored characters before looking, so take steps over exactly the character
    // peek returned, and blanks inside a number vanish: Val("1 2") reads 12.
    char peek() {
        while (pos_ < text_.size() && ignored(text_[pos_])) ++pos_;
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void take() { ++pos_; }
    size_t pos() const { return pos_; }
    void rewind(size_t pos) { pos_ = pos; }

  private:
    static bool ignored(char c) { return c == ' ' || c == '\t' || c == '\n'; }
    std::string_view text_;
    size_t pos_ = 0;
};

struct Reading {
    double value = 0;
    bool digits = false;  // at least one digit was read
    size_t end = 0;       // just past the last character that belongs to the number
};

void takeDigits(Cursor& in, std::string& into) {
    while (isDigit(in.peek())) {
        into += in.peek();
        in.take();
    }
}

// "&H1F", "&O17": the digits after the prefix in the given base.
Reading readRadix(Cursor& in, int base, int (*digitOf)(char)) {
    Reading r;
    // A negative digit value ends the loop: "&O78" reads 7, and "&H" alone reads 0 with digits
    // false. The value grows in a double, so "&HFFFF" is 65535.
    for (int d = digitOf(in.peek()); d >= 0; d = digitOf(in.peek())) {
        r.value = r.value * base + d;
        r.digits = true;
        in.take();
        r.end = in.pos();
    }
    return r;
}

double decimalValue(const std::string& number) {
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc::result_out_of_range) return value;
    // Too small to hold is 0; too large is held at the largest value, keeping its sign.
    const size_t e = number.find('e');
    // Out of range: "1e400" gives the largest double, "-1e400" its negative, and "1e-400" gives 0.
    if (e != std::string::npos && number[e + 1] == '-') return 0;
    const double largest = std::numeric_limits<double>::max();
    return number[0] == '-' ? -largest : largest;
}

Reading readDecimal(Cursor& in) {
    Reading r;
    std::string number;
    if (in.peek() == '+' || in.peek() == '-') {
        if (in.peek() == '-') number += '-';
        in.take();
    }
    const size_t signLength = number.size();
    takeDigits(in, number);
    if (in.peek() == '.') {
        number += '.';
        in.take();
        takeDigits(in, number);
    }
    // A sign or point with no digit, as in "-." or "+", gives value 0, digits false and end 0,
    // which Number rejects.
    r.digits = std::any_of(number.begin(), number.end(), isDigit);
    if (!r.digits) return r;
    r.end = in.pos();
    // An exponent counts only when digits follow its letter (and sign): "1E" is 1.
    const char letter = in.peek();
    if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
        const size_t mark = in.pos();
        in.take();
        std::string exponent = "e";
        if (in.peek() == '+' || in.peek() == '-') {
            exponent += in.peek();
            in.take();
        }
        const size_t before = exponent.size();
        takeDigits(in, exponent);
        if (exponent.size() > before) {
            number += exponent;
            r.end = in.pos();
        } else {
            in.rewind(mark);
        }
    }
    // A fraction with no whole digits is handed on with a leading zero: "-.5" becomes "-0.5".
    if (number.size() > signLength && number[signLength] == '.') number.insert(signLength, 1, '0');
    r.value = decimalValue(number);
    return r;
}

Reading readNumber(std::string_view text) {
    Cursor in(text);
    // Only '&' as the first non-blank character selects a radix; the next character is consumed
    // whatever it is, and a kind other than H or O gives value 0.
    if (in.peek() != '&') return readDecimal(in);
    in.take();
    const char kind = in.peek();
    in.take();
    if (kind == 'H' || kind == 'h') return readRadix(in, 16, hexDigit);
    if (kind == 'O' || kind == 'o') return readRadix(in, 8, octalDigit);
    return {};
}

template <class Int>
Int roundAndHold(double x) {
    // NaN gives 0; anything else is rounded, then clamped: CInt(40000) is 32767, CInt(2.5) is 2
    // and CInt(3.5) is 4.
    if (std::isnan(x)) return 0;
    const double r = RoundHalfEven(x);
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(r);
}

// Significant digits a single and a double hold faithfully.
constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

// The digits of |x| rounded half away from zero to `decimals` places, as one whole number N with
// |x| ~ N / 10^decimals. Rounding works on the 15 significant digits a double holds faithfully, so
// 2.675 rounds to 2.68 as written, not as stored.
std::string roundedDigits(double x, int decimals) {
    std::array<char, 64> buf{};
    // Precision 14 in scientific form gives 15 significant digits; the loop keeps the digits, and
    // from_chars reads the exponent past an optional '+'.
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::scientific, kDoubleDigits - 1);
    const std::string_view sci(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (isDigit(c)) digits += c;
    int exponent = 0;
    const std::string_view exp = sci.substr(e + 1);
    std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);

    // Trace 2.675 with 2 decimals: digits 267500000000000, exponent 0, drop 12, keep 3; kept is
    // 267, and the next digit, 5, rounds it to 268.
    const int drop = (kDoubleDigits - 1) - exponent - decimals;  // digits below the last place kept
    if (drop <= 0) return digits + std::string(static_cast<size_t>(-drop), '0');
    const int keep = kDoubleDigits - drop;
    // A negative keep leaves nothing to round up, as for 0.0001 with 2 decimals. With keep 0 the
    // first digit alone decides, so 0.005 gives "1" (0.01) and 0.004 gives "0".
    if (keep < 0) return "0";
    std::string kept = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
        int i = keep - 1;
        // Carries past trailing nines; when every kept digit is 9, a leading 1 is added, so 9.996
        // with 2 decimals gives 1000.
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    return kept.empty() ? "0" : kept;
}

std::string twoDigits(long n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// Whole numbers below 1E15 in full; others rounded to `digits` significant digits, without trailing zeros.
std::string shortestForm(double x, int digits) {
    // Whole numbers go through Dec unrounded: CStr(123456789) is "123456789". From 1e15 up the
    // general form applies, as in "1E+15".
    if (std::trunc(x) == x && std::fabs(x) < 1e15) return Dec(static_cast<long long>(x));
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::general, digits);
    std::string text(buf.data(), res.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

}  // namespace

double Val(std::string_view text) {
    return readNumber(text).value;
}

std::optional<double> Number(std::string_view text) {
    const std::string whole = Trim(text);
    const Reading r = readNumber(whole);
    // Needs both a digit and an end exactly at the trimmed text's end: " 12 " gives 12, while
    // "12abc", "" and "-" give nothing.
    if (!r.digits || r.end != whole.size()) return std::nullopt;
    return r.value;
}

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    // An exact half goes to the even neighbour by halving: 2.5 gives round(1.25) times 2, that is
    // 2; 3.5 gives 4 and -2.5 gives -2. Infinities and NaN return unchanged.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

int16_t CInt(double x) {
    return roundAndHold<int16_t>(x);
}
int32_t CLng(double x) {
    return roundAndHold<int32_t>(x);
}

float CSng(double x) {
    const double largest = std::numeric_limits<float>::max();
    if (std::isfinite(x) && std::fabs(x) > largest) return static_cast<float>(std::copysign(largest, x));
    return static_cast<float>(x);
}

std::string Dec(long long n) {
    return std::to_string(n);
}

std::string CStr(double x) {
    return shortestForm(x, kSingleDigits);
}

std::string CStrDouble(double x) {
    return shortestForm(x, kDoubleDigits);
}

std::string Str(double x) {
    const std::string text = CStr(x);
    // CStr never returns empty text, so text[0] exists: 5 gives " 5" and -5 gives "-5".
    return text[0] == '-' ? text : " " + text;
}

std::string Format(double x, std::string_view pattern) {
    if (!std::isfinite(x)) return CStr(x);
    const size_t point = pattern.find('.');
    const std::string_view wholePart = pattern.substr(0, point);
    const std::string_view fractionPart = point == std::string_view::npos ? "" : pattern.substr(point + 1);
    // In the whole part only '0' counts. In the fraction each '0' or '#' is a place, and places up
    // to the last '0' always show: "0.#0#" has 3 decimals and minFraction 2.
    const auto minWhole = static_cast<size_t>(std::count(wholePart.begin(), wholePart.end(), '0'));
    const size_t lastZero = fractionPart.rfind('0');
    const size_t minFraction = lastZero == std::string_view::npos ? 0 : lastZero + 1;
    const auto decimals = static_cast<int>(
        std::count_if(fractionPart.begin(), fractionPart.end(), [](char c) { return c == '0' || c == '#'; }));

    // Trace "0.#" with 1.25: decimals 1, digits "13", whole "1", fraction "3", giving "1.3" where
    // halves to even would give 1.2.
    std::string digits = roundedDigits(x, decimals);
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(whole.size());

    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    // All leading zeros go, even a lone zero, and minWhole zeros come back, so a "##" whole part
    // writes nothing before the point.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    while (fraction.size() > minFraction && fraction.back() == '0') fraction.pop_back();

    // A value that rounds to all zeros loses its sign: -0.004 with "0.00" gives "0.00".
    std::string text = (x < 0 && !zero) ? "-" : "";
    text += whole;
    if (point != std::string_view::npos) text += "." + fraction;
    return text;
}

std::string FormatTime(double secondsSinceMidnight) {
    constexpr double kDay = 86400.0;
    // Whole seconds wrap within one day, negatives from the end: 90061.7 gives "01:01:01" and -1
    // gives "23:59:59".
    double t = std::fmod(std::floor(secondsSinceMidnight), kDay);
    if (t < 0) t += kDay;
    const auto s = static_cast<long>(t);
    return twoDigits(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60);
}

std::string Mid(std::string_view s, long start, long length) {
    const auto size = static_cast<long>(s.size());
    if (length < 0) length = size;
    if (start < 1) {
        // Positions before the first character hold nothing but still count against the length.
        const long before = 1 - start;
        // Mid("abc", -1, 3): the two positions before the text use 2 of the length, leaving "a".
        if (length <= before) return "";
        length -= before;
        start = 1;
    }
    if (start > size) return "";
    const long count = std::min(length, size - start + 1);
    return std::string(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

std::string Left(std::string_view s, long length) {
    return length <= 0 ? "" : Mid(s, 1, length);
}

std::string Right(std::string_view s, long length) {
    if (length <= 0) return "";
    const size_t n = std::min(s.size(), static_cast<size_t>(length));
    return std::string(s.substr(s.size() - n));
}

long InStr(std::string_view s, std::string_view what, long start) {
    if (start < 1) start = 1;
    // A start past the end finds nothing, even for an empty `what`: InStr("abcabc", "c", 4) is 6,
    // and InStr("abc", "c", 4) is 0.
    if (start > static_cast<long>(s.size())) return 0;
    const size_t at = s.find(what, static_cast<size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

std::string UCase(std::string_view s) {
    std::string upper(s);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string Trim(std::string_view s) {
    // Only the blank is trimmed; tabs and line ends stay.
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace vb
