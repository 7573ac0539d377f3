#pragma once
// The FSK tone tool's lists, the settings it reads from and writes to the local modem, its command lines,
// and the transponder reply report: values only, so the window (frm_fsk_cmd) just shows them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// --- lists

struct ListEntry {
    std::string text;
    int code;
};

// The one vendor and the character code sent in each of its tone commands ("Q").
inline constexpr const char* kVendorName = "Quenvar";
inline constexpr int kVendorCode = 81;

// The vendor's tone frequencies, "7.00" to "15.00" kHz in 0.25 kHz steps, each carrying its Hz.
std::vector<ListEntry> FrequencyEntries(const std::string& vendor);
// The vendor's commands, the letters "A" to "M" (the text is the command; the code is not used).
std::vector<ListEntry> CommandEntries(const std::string& vendor);
// Tone durations "4" to "12" s, each carrying its seconds.
std::vector<ListEntry> DurationEntries();
// Range gates "3.5" to "32.0" s, each carrying its half-seconds (7 to 64).
std::vector<ListEntry> RangeGateEntries();

// --- settings of the local modem

// Tone duration (S51, seconds): the list holds 4 to 12; a value outside it is shown as 8.
inline constexpr int16_t kDefaultToneDuration = 8;
// Range gate (S7, half-seconds): the list holds 7 to 64; a value outside it is shown as 26.
inline constexpr int16_t kDefaultRangeGate = 26;

// The tone duration in "S51=008": nothing when the reply carries no value.
std::optional<int16_t> ToneDurationFromReply(const std::string& reply);
int16_t ToneDurationOrDefault(int16_t seconds);
// The turnaround in "S40=150", in milliseconds: the number at the start of the five characters from the
// fifth, in tenths.
float TurnaroundFromReply(const std::string& reply);
// The range gate in "S07=026" (or a bare "026"): nothing when the reply carries no value.
std::optional<int16_t> RangeGateFromReply(const std::string& reply);
int16_t RangeGateOrDefault(int16_t halfSeconds);
// The turnaround as the box shows it after the read: no leading zeros, one decimal (0 shows ".0").
std::string TurnaroundShown(float milliseconds);
// A typed turnaround, rounded to one decimal: nothing when it lies outside 0 to 99.9 ms. Text that does not
// start with a number is 0.
std::optional<float> TypedTurnaround(const std::string& text);
// The value written for a turnaround: tenths of a millisecond.
int32_t TurnaroundTenths(float milliseconds);

// --- command lines

// "AT%" + the vendor's character + the frequency in Hz + "," + the command letter.
std::string ToneCommandLine(int16_t vendorCode, const std::string& frequency, const std::string& command);
// "ATN" + the frequency in Hz.
std::string InterrogationLine(const std::string& frequency);
// "[hh:mm:ss]  interrogating @ 7.25 kHz" CR LF.
std::string InterrogationLogLine(double timeOfDay, const std::string& frequency);

// --- transponder replies

// One reply frequency, in tenths of a kHz: the range of its first reply (0: not yet set) and the count.
struct TranspondRow {
    int32_t range = 0;
    int32_t count = 0;
};
inline constexpr int kTranspondRows = 151;  // 0.0 to 15.0 kHz
struct TranspondTable {
    std::array<TranspondRow, kTranspondRows> rows{};
    int32_t total = 0;  // every entry counted, also those outside the rows
};

// The entries of a reply: four characters of kHz, "kHz  ", the two-way travel time, "ms".
TranspondTable ScanTranspondReplies(const std::string& reply, float soundSpeed);
// The report lines for 7.0 to 15.0 kHz (or "No response received!"), and an empty line.
std::string TranspondReport(const TranspondTable& table);
