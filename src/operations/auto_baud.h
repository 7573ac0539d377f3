#pragma once
// The second step of the automatic configuration: the remote unit sends a test packet at each of its bit
// rates; the fastest one heard without errors becomes its transmit rate, verified by one link test.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// In command mode, right after the sweep request ("aty" + ID). Ends with the results window shown and the
// link still in command mode, or with the "No Response" box back on line.
void AutoSetBaudRate();

// The sweep's positions, from the fastest rate down; position 12 stands for 140 bit/s, never swept.
inline constexpr int kSweepPositions = 11;
inline constexpr int kSlowestPosition = 12;
// The first position the local modem can receive: above 2400 bit/s it needs its coprocessor.
int FirstReceivablePosition(bool localCoprocessor);
// The position of a sweep's tag ("$15360" is 1), or nothing for another text.
std::optional<int> SweepPosition(const std::string& tag);
// The rate code the remote unit is given for a position (its S4: bit-rate index + 1).
int16_t RateCodeOf(int position);

// One sweep report's error count and signal-to-noise figure. A report without its count, or not received
// whole, counts 99: it can never be chosen.
struct SweepReading {
    int16_t errors = 0;
    int16_t snr = 0;
};
inline constexpr int16_t kUnheardErrors = 99;
SweepReading ReadSweepReport(const std::string& report);

// Error counts by position (index 0 unused).
using SweepCounts = std::array<int16_t, kSweepPositions + 1>;
// The code of the fastest receivable rate counted without errors; 140 bit/s when none was.
int16_t ChooseRateCode(const SweepCounts& counts, bool localCoprocessor);
