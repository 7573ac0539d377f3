#pragma once
// The number and text conventions of the program: reading the leading number of a reply, rounding,
// and the fixed number forms. "." is always the decimal point, whatever the machine's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// The number at the start of a text: blanks, tabs and line feeds skipped wherever they stand, an
// optional sign, digits, an optional decimal point and digits, an optional exponent; "&H" introduces
// hexadecimal digits (and "&O" octal). Reading stops at the first character that cannot continue the
// number; 0 when the text does not begin with one.
double Val(std::string_view text);
// The value of a text that is one number and nothing else (blanks at either end allowed), as a typed or
// stored value must be; nothing when it is not.
std::optional<double> Number(std::string_view text);

// Round to the nearest integer, halves to even.
double RoundHalfEven(double x);
// Rounded (halves to even) and held inside the type's range, so a garbled reply cannot overflow.
int16_t CInt(double x);
int32_t CLng(double x);
// To single precision, held inside its range instead of overflowing.
float CSng(double x);

// A whole number in decimal without blanks (the form inside command lines).
std::string Dec(long long n);
// A number in its shortest decimal form: whole numbers in full, others with up to 7 significant digits
// (what a single-precision value holds), so 1480.27f reads "1480.27".
std::string CStr(double x);
// The same form with up to 15 significant digits, what a double holds: 1234.56789 reads "1234.56789".
std::string CStrDouble(double x);
// A number with the sign position: one leading blank when not negative, "-" when negative.
std::string Str(double x);

// A fixed pattern: "0" a digit always shown, "#" a digit shown only when significant, "." the decimal
// point, always written when the pattern has one ("000" 7 -> "007", "##.00" 0.5 -> ".50", "0.#" 1500 ->
// "1500."). Values are rounded half away from zero, on the digits as written (2.675 -> "2.68").
std::string Format(double x, std::string_view pattern);
// The time of day in 24 hours as "hh:mm:ss" (whole seconds; a fraction is dropped).
std::string FormatTime(double secondsSinceMidnight);

// Text pieces that never throw: positions count from 1, out-of-range parts give less or "".
std::string Mid(std::string_view s, long start, long length = -1);
std::string Left(std::string_view s, long length);
std::string Right(std::string_view s, long length);
// 1-based position of `what` in `s` from `start`, 0 when absent (case-sensitive).
long InStr(std::string_view s, std::string_view what, long start = 1);
std::string UCase(std::string_view s);  // the letters a to z; every other byte unchanged
std::string Trim(std::string_view s);   // blanks at both ends

// One text of texts and characters appended in turn. GCC 12's optimiser takes a chain of `+` on
// temporary strings for out-of-bounds and overlapping copies inside std::string and warns; appending to one
// string gives it nothing to say.
template <typename... Pieces>
std::string Concat(const Pieces&... pieces) {
    std::string text;
    ((text += pieces), ...);
    return text;
}

inline constexpr char CR = '\r';
inline constexpr char LF = '\n';
inline constexpr const char* vbCrLf = "\r\n";

}  // namespace vb
