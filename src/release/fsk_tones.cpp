#include "release/fsk_tones.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "link/vb_text.h"

namespace {

constexpr int kLowestToneHz = 7000;
constexpr int kHighestToneHz = 15000;
constexpr int kToneStepHz = 250;
constexpr int kLowestDuration = 4;
constexpr int kHighestDuration = 12;
constexpr int kLowestGate = 7;
constexpr int kHighestGate = 64;
constexpr float kLongestTurnaround = 99.9f;
constexpr long kRegisterDigits = 3;

// Rows below 7.0 kHz count, but the report lists only the tool's own band.
constexpr int kFirstListedRow = 70;
constexpr int kLastRow = kTranspondRows - 1;

// A register's three digits after its "=" (a bare reply is the digits alone). What the modem does with a
// setting the program cannot read is unknown, so a reply without leading digits gives nothing.
std::optional<int16_t> RegisterDigits(const std::string& reply) {
    const std::string value = vb::Mid(reply, vb::InStr(reply, "=") + 1, kRegisterDigits);
    const auto digits =
        std::find_if_not(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digits == value.begin()) return std::nullopt;
    return static_cast<int16_t>(std::stoi(std::string(value.begin(), digits)));
}

bool IsVendor(const std::string& vendor) {
    return vendor == kVendorName;
}

}  // namespace

// --- lists

std::vector<ListEntry> FrequencyEntries(const std::string& vendor) {
    std::vector<ListEntry> entries;
    if (!IsVendor(vendor)) return entries;
    for (int hz = kLowestToneHz; hz <= kHighestToneHz; hz += kToneStepHz)
        entries.push_back({vb::Format(hz / 1000.0, "##.00"), hz});
    return entries;
}

std::vector<ListEntry> CommandEntries(const std::string& vendor) {
    std::vector<ListEntry> entries;
    if (!IsVendor(vendor)) return entries;
    for (char letter = 'A'; letter <= 'M'; ++letter) entries.push_back({std::string(1, letter), 0});
    return entries;
}

std::vector<ListEntry> DurationEntries() {
    std::vector<ListEntry> entries;
    for (int seconds = kLowestDuration; seconds <= kHighestDuration; ++seconds)
        entries.push_back({vb::Dec(seconds), seconds});
    return entries;
}

std::vector<ListEntry> RangeGateEntries() {
    std::vector<ListEntry> entries;
    for (int half = kLowestGate; half <= kHighestGate; ++half)
        entries.push_back({vb::Format(half * 0.5, "##.0"), half});
    return entries;
}

// --- settings of the local modem

std::optional<int16_t> ToneDurationFromReply(const std::string& reply) {
    return RegisterDigits(reply);
}

int16_t ToneDurationOrDefault(int16_t seconds) {
    return seconds < kLowestDuration || seconds > kHighestDuration ? kDefaultToneDuration : seconds;
}

float TurnaroundFromReply(const std::string& reply) {
    return vb::CSng(vb::Val(vb::Mid(reply, 5, 5)) / 10.0);
}

std::optional<int16_t> RangeGateFromReply(const std::string& reply) {
    return RegisterDigits(reply);
}

int16_t RangeGateOrDefault(int16_t halfSeconds) {
    return halfSeconds < kLowestGate || halfSeconds > kHighestGate ? kDefaultRangeGate : halfSeconds;
}

std::string TurnaroundShown(float milliseconds) {
    return vb::Format(milliseconds, "#####.0");
}

std::optional<float> TypedTurnaround(const std::string& text) {
    // A number is rounded to one decimal first; any other text is read as it stands.
    std::string rounded = text;
    if (const auto number = vb::Number(text)) {
        if (!std::isfinite(*number)) return std::nullopt;
        rounded = vb::Format(*number, "##.#");
    }
    const float t = vb::CSng(vb::Val(rounded));
    if (!(t >= 0.0f && t <= kLongestTurnaround)) return std::nullopt;
    return t;
}

int32_t TurnaroundTenths(float milliseconds) {
    return vb::CLng(milliseconds * 10.0f);
}

// --- command lines

std::string ToneCommandLine(int16_t vendorCode, const std::string& frequency, const std::string& command) {
    return "AT%" + std::string(1, static_cast<char>(vendorCode)) + frequency + "," + command;
}

std::string InterrogationLine(const std::string& frequency) {
    return "ATN" + frequency;
}

std::string InterrogationLogLine(double timeOfDay, const std::string& frequency) {
    return vb::Concat("[", vb::FormatTime(timeOfDay), "]  interrogating @ ",
                      vb::Format(vb::Val(frequency) / 1000.0, "##.00"), " kHz", vb::vbCrLf);
}

// --- transponder replies

TranspondTable ScanTranspondReplies(const std::string& reply, float soundSpeed) {
    TranspondTable table;
    long start = 1;
    for (;;) {
        const long p = vb::InStr(reply, "kHz  ", start);
        if (p == 0) break;
        // An entry at the very start has fewer than four characters before its "kHz  ": those it has.
        const long from = std::max(1L, p - 4);
        const float kHz = vb::CSng(vb::Val(vb::Mid(reply, from, p - from)));
        const double row = vb::RoundHalfEven(static_cast<double>(kHz * 10.0f));
        const long q = vb::InStr(reply, "ms", p + 5);
        if (q == 0) break;  // cut off by the end of the wait
        const double travelMs = vb::Val(vb::Mid(reply, p + 5, q - (p + 5)));
        ++table.total;
        // An entry outside the table counts (it was a reply) but has no row to go in.
        if (row >= 0 && row <= kLastRow) {
            TranspondRow& r = table.rows[static_cast<size_t>(row)];
            if (r.range == 0) r.range = vb::CLng(travelMs / 1000.0 * soundSpeed / 2.0);
            ++r.count;
        }
        start = q + 1;
    }
    return table;
}

std::string TranspondReport(const TranspondTable& table) {
    std::string report;
    if (table.total == 0) report.append("   No response received!").append(vb::vbCrLf);
    for (int f = kFirstListedRow; table.total != 0 && f <= kLastRow; ++f) {
        const TranspondRow& r = table.rows[static_cast<size_t>(f)];
        if (r.count <= 0) continue;
        // Readings off the half-kHz grid are listed 0.05 kHz up: 7.2 as 07.25, 7.5 as 07.50.
        const double kHz = f / 10.0 + (f % 5 != 0 ? 0.05 : 0.0);
        report += "   " + vb::Format(kHz, "00.00") + " kHz: " + vb::Format(r.count, "#0") +
                  " pings, range = " + vb::Format(r.range, "#0000") + "m" + vb::vbCrLf;
    }
    return report + vb::vbCrLf;
}
