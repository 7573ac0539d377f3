/*
 * Each register the dialog edits is one row of a table. The row holds the stored-to-position
 * mapping and back, the control's range and the text each position shows. ControlFor finds a row
 * by register number. PositionFor places a stored value on its control and flags values the
 * control cannot show exactly. The remaining functions turn the read-only S0 and S9 and the kept
 * S13 text into what the dialog shows.
 */
#include "config/register_model.h"

#include <cmath>
#include <stdexcept>

#include "link/main_view.h"
#include "link/register_meanings.h"
#include "link/shared_state.h"
#include "link/vb_text.h"

namespace config {
namespace {

constexpr int kPlainRates = 7;  // up to 2400 bit/s: faster rates need the receiver's coprocessor
constexpr int kAllRates = 12;
// The idle up-down's step 61 stands for the register's 255, so the up-down needs no 62 to 254
// steps.
constexpr int kInfiniteIdle = 61;   // the up-down's last step
constexpr int kIdleNever = 255;     // the register's "never"
constexpr int kRateListOffset = 2;  // list index = S4 - 2

// Identity mapping, for registers whose stored value is the control position itself.
int same(int v) {
    return v;
}

std::string offOn(int v) {
    return v == 0 ? "OFF" : "ON";
}
std::string doppler(int v) {
    return v == 0 ? "Disabled" : "Enabled";
}
std::string id(int v) {
    return vb::Format(v, "000");
}

// Stored S4 = 5 sits at list index 3. rateToStored reverses this, so index 3 writes back 5.
int rateToControl(int s4) {
    return s4 - kRateListOffset;
}
int rateToStored(int index) {
    return index + kRateListOffset;
}
std::string rate(int index) {
    return RateText(index + 1) + " Bits/Sec";
}

std::string power(int level) {
    return PowerLevelText(level);
}

// The range whose travel there and back fits the time-out: S7 half-seconds less the modem's 3.5 s.
std::string timeoutRange(int v) {
    // S7 = 10 gives (5 - 3.5) * 750 = 1125 m. S7 = 7 gives 0 m.
    const float metres = (static_cast<float>(v) * 0.5f - 3.5f) * 750.0f;
    return vb::Str(std::floor(metres)) + " m";
}

std::string forwardingDelay(int v) {
    // Each step is 0.05 s, so S8 = 20 reads "1.00 Sec".
    return vb::Format(static_cast<double>(static_cast<float>(v) * 0.05f), "0.00") + " Sec";
}

int idleToControl(int s10) {
    return s10 == kIdleNever ? kInfiniteIdle : s10;
}
int idleToStored(int v) {
    return v == kInfiniteIdle ? kIdleNever : v;
}
// Step 12 reads "60 Sec". Step 0 is the single exception, reading 2 s instead of 0.
std::string idleTime(int v) {
    if (v == 0) return "2 Sec";
    if (v == kInfiniteIdle) return "INFINITE";
    return vb::Str(v * 5) + " Sec";
}

std::string packetSize(int code) {
    const auto bytes = PacketBytes(code);
    // A code PacketBytes gives no byte count for shows as an empty list entry.
    return bytes ? vb::Dec(*bytes) + " Bytes" : "";
}

template <size_t N>
std::string pick(const std::array<const char*, N>& names, int index) {
    // An index outside the names gives an empty text rather than reading past the array.
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<size_t>(index)] : "";
}
constexpr std::array<const char*, 6> kVerboseLevels{"OFF", "MINIMAL", "STANDARD", "HIGH", "FULL", "FULL+"};
constexpr std::array<const char*, 3> kOperatingModes{"COMMAND", "ON LINE", "DATALOGGER"};
std::string verbose(int v) {
    return pick(kVerboseLevels, v);
}
std::string operatingMode(int v) {
    return pick(kOperatingModes, v);
}

using K = ControlKind;
// Each row lists register, caption, control, value box, kind, lowest, highest, the two mappings
// and the shown text. RegisterControls returns them in this order.
const std::array<RegisterControl, 13> kRows{{
    {18, "Modem ID (S18)", "UpDown3", "lblS18", K::UpDown, 0, 99, same, same, id},
    {14, "Remote Modem ID (S14)", "UpDown11", "lblS14", K::UpDown, 0, 99, same, same, id},
    {1, "Doppler Tracking (S1)", "UpDown1", "lblS1", K::UpDown, 0, 1, same, same, doppler},
    {4, "Acoustic Transmit Baud Rate (S4)", "cboS4", nullptr, K::List, 0, kAllRates - 1, rateToControl,
     rateToStored, rate},
    {6, "Transmit Power Level (S6)", "UpDown2", "lblS6", K::UpDown, 1, 8, same, same, power},
    {7, "Acoustic Response Timeout (S7)", "UpDown4", "lblS7", K::UpDown, kLowestS7, kHighestS7, same, same,
     timeoutRange},
    {8, "Forwarding Delay (S8)", "UpDown6", "lblS8", K::UpDown, 1, 100, same, same, forwardingDelay},
    {2, "Packet Retry Mode (S2)", "UpDown5", "lblS2", K::UpDown, 0, 1, same, same, offOn},
    {10, "IdleTime (S10)", "UpDown7", "lblS10", K::UpDown, 0, kInfiniteIdle, idleToControl, idleToStored,
     idleTime},
    {12, "Test Packet Size (S12)", "cboS12", nullptr, K::List, 0, 7, same, same, packetSize},
    {13, "Verbose Level (S13)", "cboS13", nullptr, K::List, 0, 5, same, same, verbose},
    {15, "Operating Mode (S15)", "cbos15", nullptr, K::List, 0, 2, same, same, operatingMode},
    {17, "Low Power Wakeup (S17)", "UpDown13", "lblS17", K::UpDown, 0, 1, same, same, offOn},
}};

}  // namespace

const std::array<RegisterControl, 13>& RegisterControls() {
    return kRows;
}

const RegisterControl& ControlFor(int reg) {
    // The first row whose register matches wins; each register appears once.
    for (const RegisterControl& row : kRows)
        if (row.reg == reg) return row;
    throw std::out_of_range("no control edits S" + std::to_string(reg));
}

int RateEntries(bool receiverHasCoprocessor) {
    return receiverHasCoprocessor ? kAllRates : kPlainRates;
}

int HighestPosition(const RegisterControl& row, bool receiverHasCoprocessor) {
    // Only the S4 list depends on the receiver. Without the coprocessor its highest index is 6,
    // with it 11.
    return row.reg == 4 ? RateEntries(receiverHasCoprocessor) - 1 : row.highest;
}

ControlPosition PositionFor(const RegisterControl& row, int stored, int highest) {
    const int position = row.toControl(stored);
    // A position that reads back as another value (S10 = 61 would be written as 255) shows it only nearly.
    const bool exact = row.toStored(position) == stored;
    // S10 stored as 61 maps to step 61, but step 61 writes back 255, so it is shown in range yet
    // inexact.
    if (position >= row.lowest && position <= highest) return {position, exact};
    // S4 stored as 20 gives index 18, past the list, so no entry is chosen.
    if (row.kind == ControlKind::List) return {-1, false};
    // S6 stored as 0 is below its lowest step 1, so the up-down rests at 1, flagged out of range.
    return {position < row.lowest ? row.lowest : highest, false};
}

std::string VersionText(const std::string& s0Text) {
    // "123" gives major 12 and minor 3, read as "12.3".
    const int16_t major = vb::CInt(vb::Val(vb::Left(s0Text, 2)));
    const int16_t minor = vb::CInt(vb::Val(vb::Right(s0Text, 1)));
    return vb::Dec(major) + "." + vb::Dec(minor);
}

std::string MaxReceiveRateText(bool coprocessor) {
    return coprocessor ? "15360 Bits/Sec" : "2400 Bits/Sec";
}

int SavedVerboseIndex(const std::string& savedS13) {
    // "004" reads back as level 4, the text SavedVerboseText writes for level 4.
    return vb::CInt(vb::Val(savedS13));
}

std::string SavedVerboseText(int index) {
    return "00" + vb::Dec(index);
}

}  // namespace config
