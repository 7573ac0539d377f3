#pragma once
// The remote unit's status: query, parse, show.
#include <cstdint>
#include <optional>
#include <string>

// The tagged fields of a status reply, in the order it carries them (after the voltages and "#"). Reading
// stops at the first field missing or out of range: that one and every later one stay empty.
struct StatusFields {
    std::optional<double> bufferBytes;  // the datalogger's byte count, 0..gLoggerCapacity
    std::optional<int16_t> rateIndex;   // the bit-rate index (S04 less one)
    std::optional<int16_t> powerLevel;  // S06, 1..8
    std::optional<double> partner;      // S14: the address the remote unit reports to
    std::optional<bool> loggerOn;       // S15 = 2
    std::optional<bool> coprocessor;    // S09 = 1
    std::optional<int> agc;             // the receiver's gain figure
    std::optional<double> speedKnots;   // the relative speed
};
StatusFields ReadStatusFields(const std::string& reply);

// Get Remote Status: from on line back to on line.
void GetRemoteStatus();

// Parses a status reply into the main window and the shared state, re-querying once when it is garbled
// (a second garbled reply in a row ends the program). The modem stays in command mode. On a re-query the
// caller's `reply` receives the new reply. Returns true when a good status was read; false when the remote
// unit or the local modem fell silent on the way (its window has then been shown and the caller stops).
bool ParseRemoteStatus(std::string& reply, float timeout);

// Asks the remote unit for its status again after a garbled status or voltage reply, or ends the program
// when that was already done once without a good status since. `reply` receives the new reply; it waits
// `waitSeconds` + 5 s and parses with `parseTimeout`. Returns what ParseRemoteStatus returns.
bool RequeryRemoteStatus(std::string& reply, float waitSeconds, float parseTimeout);
